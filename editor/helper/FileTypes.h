#pragma once

#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// What kind of media a file is, decided from its file-name suffix alone,
// everywhere in the editor: 0 none, 1 image, 2 video, 3 audio (the media
// library stores the same numbers as its items' media type).
//
// The suffix tables name every kind of file the engine reads (its video and
// sound through FFmpeg, its stills through FreeImage), each suffix once in
// lower and once in upper case, so that an import dialog whose name filter
// tells case apart still shows "PHOTO.JPEG" or "clip.MKV". A suffix is
// lower-cased before it is looked up, so the tables, the imports and the
// drops agree whatever the case of a name. MIDI files stand in the audio
// table though the engine reads none: an import refuses them with the
// engine's reason.

// A table's entries in order: mode 0 puts "." in front of each, mode 1
// "*.", any other mode leaves them bare.
QStringList imageSuffixes(int mode);
QStringList videoSuffixes(int mode);
QStringList audioSuffixes(int mode);

bool isImageFile(const QString& path);
bool isVideoFile(const QString& path);
bool isAudioFile(const QString& path);
// 1 image, else 2 video, else 3 audio, else 0.
int fileTypeOf(const QString& path);

}  // namespace KYZUVideoEngine::Cutbench
