#include "base/Skin.h"

#include "base/BaseLog.h"
#include "base/BuiltPictures.h"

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
}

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
    if (!renderer_) {
        ++readDrawings;
        renderer_ = std::make_unique<QSvgRenderer>();
        // A window whose drawing is not there paints its elements plain rather than failing.
        if (!QFile::exists(resourcePath_)) {
            qCWarning(lcBase) << "the skin drawing" << resourcePath_ << "is missing";
        } else if (!renderer_->load(resourcePath_)) {
            qCWarning(lcBase) << "the skin drawing" << resourcePath_ << "cannot be read";
        }
    }
    if (!renderer_->elementExists(id)) {
        qCWarning(lcBase) << "the skin has no picture" << id << "in" << fileName_;
        return {};
    }
    return QPixmap::fromImage(skinpictures::draw(*renderer_, id, pixels));
}

void Skin::paint(QPainter &painter, const QString &id, const QRectF &target) const
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (target.size() * ratio).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    const QString key = id + skinpictures::sizeSuffix(pixels);
    auto picture = taken_.constFind(key);
    if (picture == taken_.constEnd()) {
        QPixmap pixmap = take(id, pixels);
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
        return drawn.isNull() ? QIcon(QStringLiteral(":/skin/velloro.svg")) : drawn;
    }();
    return icon;
}
