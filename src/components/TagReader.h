#pragma once

// The tag reader: a module of its own (velloro_tagreader) that the program opens when it reads its first tag, so
// that TagLib, which it holds, is loaded only then. Its one entry point speaks plain C values.

extern "C" {

// The tag fields of one file. The texts are UTF-8, allocated with malloc (the caller frees them with free), and
// nullptr for a field the tag lacks.
struct VelloroTagFields {
    // 1 when the file has an ID3v2, ID3v1 or APE tag.
    int hasTag;
    // 0 when the tag gives none.
    unsigned year;
    char *title;
    char *artist;
    char *album;
};

// Reads the tag of the MP3 file open as `fd`, a regular file, into `fields` (all zero where nothing was read). Takes
// the descriptor over: it is closed when the call returns.
void velloro_read_tags(int fd, VelloroTagFields *fields) noexcept;
}
