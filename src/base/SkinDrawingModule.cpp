// The skin drawing reader module: SVG drawings read with Qt's SVG library, for the program's windows (SkinDrawing.h).

#include "base/SkinDrawing.h"
#include "base/SvgGroup.h"

#include <QImage>
#include <QString>
#include <QSvgRenderer>

namespace
{

QString text(const char16_t *utf16, int length)
{
    // A length of 0 or less gives a null string and the pointer is not read. For the draw entry
    // point, that is how the whole drawing is asked for (SkinDrawing.h).
    return length > 0 ? QString::fromUtf16(utf16, length) : QString();
}

} // namespace

extern "C" {

// The renderer is made here and belongs to the caller until velloro_skin_drawing_close. A failed
// load frees it at once, so null is the only failure result.
__attribute__((visibility("default"))) void *velloro_skin_drawing_open(const char16_t *path, int length) noexcept
{
    auto *drawing = new QSvgRenderer;
    if (!drawing->load(text(path, length))) {
        delete drawing;
        return nullptr;
    }
    return drawing;
}

__attribute__((visibility("default"))) int velloro_skin_drawing_has(void *drawing, const char16_t *id,
                                                                    int length) noexcept
{
    return drawing && static_cast<QSvgRenderer *>(drawing)->elementExists(text(id, length)) ? 1 : 0;
}

__attribute__((visibility("default"))) void velloro_skin_drawing_draw(void *drawing, const char16_t *id, int length,
                                                                      int width, int height,
                                                                      unsigned char *pixels) noexcept
{
    // A size that is not positive returns before any QImage wraps the buffer, so nothing is
    // written.
    if (!drawing || width <= 0 || height <= 0)
        return;
    // Drawn straight into the caller's pixels.
    QImage image(pixels, width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
    // The QImage uses a stride of width * 4 bytes, so the caller's buffer must hold at least width
    // * height * 4 bytes while the call runs.
    svggroup::drawInto(image, *static_cast<QSvgRenderer *>(drawing), text(id, length));
}

__attribute__((visibility("default"))) void velloro_skin_drawing_close(void *drawing) noexcept
{
    // Deleting null does nothing, so closing a drawing that failed to open is harmless.
    delete static_cast<QSvgRenderer *>(drawing);
}
}
