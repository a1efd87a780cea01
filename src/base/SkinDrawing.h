#pragma once

// The skin drawing reader: a module of its own (velloro_skindrawing) that a window opens when it needs a skin
// picture at a size the build did not draw (another screen density, a scaled screen), so that the SVG library,
// which it holds, is loaded only then. Its entry points speak plain C values; texts are UTF-16, as QString holds
// them.

extern "C" {

// Reads the SVG drawing at `path` (a resource path or a file). Null when it cannot be read.
void *velloro_skin_drawing_open(const char16_t *path, int length) noexcept;

// 1 when the drawing has a group with the id `id`.
int velloro_skin_drawing_has(void *drawing, const char16_t *id, int length) noexcept;

// Draws the group `id` (the whole drawing when `length` is 0) at `width` x `height` pixels into `pixels`, which
// holds `width` * `height` premultiplied ARGB pixels, row after row.
void velloro_skin_drawing_draw(void *drawing, const char16_t *id, int length, int width, int height,
                               unsigned char *pixels) noexcept;

// Frees what velloro_skin_drawing_open made.
void velloro_skin_drawing_close(void *drawing) noexcept;
}
