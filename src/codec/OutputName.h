#pragma once

#include <QString>

// The output path of a conversion job: beside the input, with the input's extension replaced by `extension`
// (".mp3" for a WAV input, ".wav" for an MP3 input). Only the file name is searched for its last "."; a file
// name without one keeps its whole name and gets the extension appended, so that a dot in a folder name never
// cuts the path short and every input has an output.
QString OutputName(const QString &input, const QString &extension);

// Whether writing `output` would overwrite `input` itself: the same path, or two paths to one existing file.
// Such an output is refused, since the job would replace the file it reads.
bool IsSameFile(const QString &input, const QString &output);
