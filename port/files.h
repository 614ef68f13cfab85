// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// files.h - file names and the few file operations the program makes.
//
// The program holds file names as CP932 text, as every other text; the file
// system takes UTF-8.  NativePath converts at that edge.
#ifndef PEMRICK_PORT_FILES_H_
#define PEMRICK_PORT_FILES_H_

#include <string>
#include <string_view>

namespace port {

// The file system's name (UTF-8) for a CP932 file name.  A name that is
// plain ASCII, or that is no valid CP932 text, stands as it is.
std::string NativePath(std::string_view cp932_path);

// The same, and in *raw_fallback the bytes as given when they differ from
// it, else an empty text: a name found in neither form does not exist.  A
// name may come in the file system's own encoding (a settings file edited
// as UTF-8), so the library and the program both try the converted name
// first and then the bytes as given.
std::string NativePath(std::string_view cp932_path, std::string* raw_fallback);

// Of the two forms above, the one under which something exists (the
// converted one when neither does): the name to hand to another program.
std::string ExistingNativePath(std::string_view cp932_path);

// The CP932 name for a file system name; false when a character has no CP932
// form (it comes out as "?").
bool ProgramPath(std::string_view native_path, std::string* cp932_path);

// True when something exists under the name, in either form above (as the
// Windows test does, a folder counts too).
bool FileExists(std::string_view cp932_path);

// Which file is under the name now, and as last written: its device, inode,
// size and modification time as one text; empty when nothing is there.  A
// file written afresh and renamed into place, or written again in place,
// gives another text.
std::string FileVersion(std::string_view cp932_path);

// Deletes a file (the converted name, or else the bytes as given, as above);
// false when it could not be deleted.
bool DeleteFile(std::string_view cp932_path);

// The path with the extension of its last part replaced by ext (which starts
// with its "."); a name without an extension gets ext appended.
std::string ChangeFileExt(std::string_view cp932_path, std::string_view ext);

// The folder part of a path: everything before its last "/", or "/" itself
// for a file in the root folder, or an empty text for a bare file name.  The
// scan is CP932-aware, although no CP932 second byte can be a "/".
std::string DirectoryPart(std::string_view cp932_path);

// The last part of a path: everything after its last "/", the whole text
// for a bare file name.
std::string FileNamePart(std::string_view cp932_path);

// The file a rewrite of `native` (a file system name) should replace: the
// name itself, or through a symbolic link the file it names, so that the
// link stays.  False when it is a link that cannot be followed.
bool FileBehindLink(const std::string& native, std::string* target);

// Writes all of `bytes` to `fd`, going on after interrupted and partial
// writes; false at the first failure (a full disk, say).
bool WriteAll(int fd, std::string_view bytes);

// Replaces the file at `native` (a file system name) with `bytes`, so that
// the name holds either the old file whole or the new one whole: the new
// one is written beside it under a hidden temporary name, synced, and
// renamed over it.  The file gets `mode` when it `existed`, else the mode a
// new file gets under the umask.  False (and nothing left beside it) when
// any step fails; the old file is then as it was.
bool ReplaceFile(const std::string& native, std::string_view bytes, bool existed,
                 unsigned int mode);

}  // namespace port

#endif  // PEMRICK_PORT_FILES_H_
