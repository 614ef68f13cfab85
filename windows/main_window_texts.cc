// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main_window_texts.h"

#include "platform/text.h"

const MainTexts& Texts() {
  using vcl::Sjis;
  static const MainTexts texts = {
      .title = Sjis("ペムリック"),
      .caption = Sjis(" Zarnel ペムリック  Ver1.6"),
      .newer_library = Sjis("最新のZARNEL50.DLLを使ってください"),
      .open_in_zarnel = Sjis("一度、Zarnel/Winでユーザーリストを開いてください"),
      .cannot_start = Sjis("起動できません。"),
      .dots = Sjis("･･･"),
      .stations = Sjis("局"),
      .frequency = Sjis("周波数(&F)"),
      .mode = Sjis("モード(&M)"),
      .call_sign = Sjis("コールサイン(&C)"),
      .confirmation = Sjis("確認(&Q)"),
      .confirmation_items = {Sjis("すべて"), Sjis("紙QSL"), "LoTW", "eQSL", Sjis("紙+LoTW"),
                             Sjis("紙+eQSL"), "LoTW+eQSL", Sjis("いずれか")},
      .confirmed = Sjis("確認済み"),
      .open_log = Sjis("QSOデータを開く"),
      .user_list = Sjis("ユーザーリスト"),
      .printer_setup = Sjis("印刷設定"),
      .list_view = Sjis("一覧表示(&I)"),
      .help = Sjis("&Help"),
      .award1 = Sjis("アワード １"),
      .award2 = Sjis("アワード ２"),
      .quit = Sjis("終了(&X)"),
      .user_list_title = Sjis("ザーネル・ユーザーリストを開く"),
      // First, selected when a dialog opens, every file the dialog can open:
      // the library's own file and the operator's exports, which are
      // imported into files of the program's own (windows/export_file.h);
      // then each kind on its own.
      .user_list_filter =
          Sjis("開けるファイル (UserList.usr *.csv *.tsv *.txt)|UserList.usr;*.csv;*.tsv;*.txt|"
               "ﾕｰｻﾞｰ･ﾘｽﾄ|UserList.usr|CSV (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt"),
      .log_title = Sjis("QSOデータのオープン"),
      .log_filter = Sjis("開けるファイル (*.mst *.adi *.adif *.adx *.csv *.tsv *.txt)|"
                         "*.mst;*.adi;*.adif;*.adx;*.csv;*.tsv;*.txt|"
                         "データを開く|*.mst|ADIF (*.adi;*.adif;*.adx)|*.adi;*.adif;*.adx|"
                         "CSV (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt"),
      .user_list_missing = Sjis("設定に記録されたユーザーリストが見つかりません。\n"),
      .log_missing = Sjis("設定に記録されたQSOデータが見つかりません。\n"),
      .choose_another =
          Sjis("\n\n移動したか、名前を変えたかもしれません。次の画面で選び直してください。"),
  };
  return texts;
}
