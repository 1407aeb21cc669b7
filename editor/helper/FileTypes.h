#pragma once

#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// What kind of media a file is, everywhere in the editor: 0 none, 1 image,
// 2 video, 3 audio (the media library stores the same numbers as its items'
// media type). The name decides whether a file is media at all: a suffix
// no table holds is none, whatever is in it. For a file of a media name
// that exists, its content decides the kind, read once from its streams
// (and again when the file changes): a picture named ".mp4" is an image,
// a movie named ".mp3" a video (a video with sound is a video; a sound with
// a cover picture is a sound). A file whose content nothing reads, or that
// is not there, keeps the kind of its name.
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

// The kind the file's content gives: 1 a still picture or GIF, 2 moving
// pictures (with or without sound), 3 sound alone; 0 when FFmpeg reads
// neither from it or there is no such file. Read anew at every call; any
// thread.
int contentTypeOf(const QString& path);

bool isImageFile(const QString& path);
bool isVideoFile(const QString& path);
bool isAudioFile(const QString& path);
// 0 for a name of no table; else the content's kind, or the name's (1
// image, else 2 video, else 3 audio) where the content gives none. The
// content of a path is kept until the file's size or time changes; any
// thread.
int fileTypeOf(const QString& path);

}  // namespace KYZUVideoEngine::Cutbench
