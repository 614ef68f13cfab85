// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/damage_notice.h"

#include "platform/text.h"
#include "zarnel50.h"

// Builds the message from the damage bits. Data damage is tested first, so with both bits set the
// text speaks of the data alone and asks for a fresh import; any other value gives the index text,
// which names the reindex command.
std::string DamageMessage(bool log, int32_t damage, const std::string& shown,
                          const std::string& library_file) {
  using vcl::Sjis;
  const std::string what = log ? Sjis("QSOデータ") : Sjis("ユーザーリスト");
  const std::string name = Sjis("「") + shown + Sjis("」");
  std::string text;
  if ((damage & ZN_DAMAGE_DATA) != 0) {
    text = what + name + Sjis("が傷んでいます。読めないデータは数えず、表示もしていません。\n") +
           Sjis("元のファイルからもう一度取り込んでください。傷んだ箇所は「znlog check ") +
           library_file + Sjis("」でわかります。");
  } else {
    text = what + name + Sjis("の索引が傷んでいます。") + what +
           Sjis("そのものから正しく数えています。\n") + Sjis("索引を「znlog reindex ") +
           library_file + Sjis("」で作り直してください。");
  }
  return text;
}
