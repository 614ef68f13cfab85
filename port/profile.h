// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// profile.h - private-profile (INI) files, read and written as the Windows
// calls GetPrivateProfileStringA and WritePrivateProfileStringA do.
//
// Texts are CP932 bytes and pass through unchanged; only the file name is
// turned into the file system's encoding.  Sections and keys match without
// regard to the case of ASCII letters, the first matching section and key
// win, and blanks around names and values are ignored, as on Windows (a value
// enclosed in a pair of quotes loses them, too).  Comments, other sections and
// other keys are kept as they stand, in their order.  Lines may end in CR LF,
// LF or a CR alone; lines written into a file end as its first line does.
//
// A write replaces the whole file at once: the new text goes to a file beside
// it, is synced and renamed over the old one, so a crash leaves either the old
// or the new file, never half of one.  A folder or file that cannot be written
// makes the write fail without changing anything.  No key is ever removed.
#ifndef PEMRICK_PORT_PROFILE_H_
#define PEMRICK_PORT_PROFILE_H_

#include <cstdint>

namespace port {

// Copies the value of key in section of file_name into buffer, or
// default_value when the file, the section or the key is absent.  At most
// size - 1 bytes are copied, then a zero byte.  Returns the number of bytes
// copied without the zero byte.  The default loses its trailing spaces, as on
// Windows.  A null default counts as an empty one; a null section or key (the
// Windows listing forms) gives an empty text.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                                  char* buffer, uint32_t size, const char* file_name);

// Sets key in section of file_name to value, creating the file, the section
// or the key when absent; an empty value is written as "key=".  Returns false
// when nothing was written: the file could not be written, or the section,
// key or value holds a line break (or, for names, a character that would end
// the name early), which would change the file's structure.  The Windows forms
// that remove a key or a section (a null value or key) are refused as well.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file_name);

}  // namespace port

#endif  // PEMRICK_PORT_PROFILE_H_
