/*
 * Gives a skin's pictures by group id and size. paint() keys each request by id and device-pixel
 * size and keeps what take() returns, even a null picture, so that each size is looked up once.
 * take() prefers the picture drawn at build time; failing that, it opens the skin's SVG through
 * the skin drawing module at first need, counts the opening in drawingsRead(), and draws the group
 * into a fresh premultiplied image. ProgramIcon() gathers the built icon sizes.
 */
#include "base/Skin.h"

#include "base/BaseLog.h"
#include "base/BuiltPictures.h"
#include "base/SkinDrawing.h"
#include "core/LazyLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <atomic>

// The skins live in resources of a static library, which must be registered before their first use.
static void registerSkinResources()
{
    Q_INIT_RESOURCE(assets);
    Q_INIT_RESOURCE(skin_pictures);
}

void UseSkinResources()
{
    // The static's initialiser runs once, even with several threads, so the resources are
    // registered a single time.
    static const bool registered = (registerSkinResources(), true);
    Q_UNUSED(registered);
}

Skin::Skin(const QString &resourcePath) : resourcePath_(resourcePath), fileName_(QFileInfo(resourcePath).fileName())
{
    UseSkinResources();
}

Skin::~Skin() = default;

namespace
{

std::atomic<int> readDrawings{0};

// The skin drawing module, opened the first time a picture is wanted at a size the build did not draw: the
// usual layout never loads the SVG library.
LazyLibrary &skinDrawing()
{
    static LazyLibrary module(
        LazyLibrary::modulePaths("libvelloro_skindrawing.so", VELLORO_SKINDRAWING_BUILD_DIR, VELLORO_BUILD_TREE),
        lcBase());
    return module;
}

const char16_t *utf16(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

} // namespace

int Skin::drawingsRead()
{
    return readDrawings.load();
}

QPixmap Skin::take(const QString &id, const QSize &pixels) const
{
    const QImage built = skinpictures::picture(skinpictures::pictureName(fileName_, id, pixels), pixels);
    if (!built.isNull()) {
        return QPixmap::fromImage(built);
    }
    // A window whose drawing is not there paints its elements plain rather than failing.
    if (!drawingRead_) {
        // The drawing is marked read before the attempt, so a missing or unreadable file is tried
        // and warned about once per Skin.
        drawingRead_ = true;
        ++readDrawings;
        if (!QFile::exists(resourcePath_)) {
            qCWarning(lcBase) << "the skin drawing" << resourcePath_ << "is missing";
        } else if (const auto open =
                       skinDrawing().function<decltype(&velloro_skin_drawing_open)>("velloro_skin_drawing_open")) {
            // The opened drawing is owned by drawing_, whose deleter hands it to the module's
            // close function.
            drawing_.reset(open(utf16(resourcePath_), int(resourcePath_.size())));
            if (!drawing_) {
                qCWarning(lcBase) << "the skin drawing" << resourcePath_ << "cannot be read";
            }
        }
    }
    if (!drawing_) {
        return {};
    }
    // These are looked up once for the whole program; a module that lacks them leaves every drawn
    // picture null.
    static const auto has = skinDrawing().function<decltype(&velloro_skin_drawing_has)>("velloro_skin_drawing_has");
    static const auto draw = skinDrawing().function<decltype(&velloro_skin_drawing_draw)>("velloro_skin_drawing_draw");
    if (!has || !draw) {
        return {};
    }
    if (!has(drawing_.get(), utf16(id), int(id.size()))) {
        qCWarning(lcBase) << "the skin has no picture" << id << "in" << fileName_;
        return {};
    }
    // A size too large to allocate gives a null image, and so no picture.
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        return {};
    }
    // The group is drawn straight into the image's own pixel buffer.
    draw(drawing_.get(), utf16(id), int(id.size()), pixels.width(), pixels.height(), picture.bits());
    return QPixmap::fromImage(std::move(picture));
}

void Skin::CloseDrawing::operator()(void *drawing) const
{
    static const auto close =
        skinDrawing().function<decltype(&velloro_skin_drawing_close)>("velloro_skin_drawing_close");
    if (close) {
        close(drawing);
    }
}

void Skin::paint(QPainter &painter, const QString &id, const QRectF &target) const
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A 40.5x20 target at ratio 2 asks for 81x40 pixels; toSize rounds any fraction.
    const QSize pixels = (target.size() * ratio).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    const QString key = id + skinpictures::sizeSuffix(pixels);
    auto picture = taken_.constFind(key);
    if (picture == taken_.constEnd()) {
        QPixmap pixmap = take(id, pixels);
        // The pixmap is kept even when null, so a missing picture is not sought again at this
        // size.
        pixmap.setDevicePixelRatio(ratio);
        picture = taken_.insert(key, pixmap);
    }
    if (!picture->isNull()) {
        painter.drawPixmap(target.topLeft(), *picture);
    }
}

QIcon ProgramIcon()
{
    static const QIcon icon = [] {
        UseSkinResources();
        QIcon drawn;
        for (int size : skinpictures::IconSizes) {
            const QImage picture = skinpictures::picture(skinpictures::iconName(size), QSize(size, size));
            if (!picture.isNull()) {
                drawn.addPixmap(QPixmap::fromImage(picture));
            }
        }
        // When no built icon size exists, the icon is read from the SVG resource.
        return drawn.isNull() ? QIcon(QStringLiteral(":/skin/velloro.svg")) : drawn;
    }();
    return icon;
}
