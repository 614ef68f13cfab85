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
      // After the library's own file, the operator's exports, which are
      // imported into files of the program's own (windows/export_file.h).
      .user_list_filter = Sjis("ﾕｰｻﾞｰ･ﾘｽﾄ|UserList.usr|CSV (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt"),
      .log_title = Sjis("QSOデータのオープン"),
      .log_filter = Sjis("データを開く|*.mst|ADIF (*.adi;*.adif;*.adx)|*.adi;*.adif;*.adx|"
                         "CSV (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt"),
  };
  return texts;
}
