// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

/* zarnel50.h - the C interface of the Zarnel50 log library and the three
 * records it exchanges with its callers.
 *
 * All texts are CP932 (Shift-JIS) bytes.  Numbers and results are signed
 * 32-bit.  The records are packed byte layouts; the seven text pointers of a
 * QsoView are native pointers, so on a 64-bit build they take 8 bytes each and
 * every position behind them moves by 4 bytes per pointer.  Both layouts are
 * asserted below (QsoView32 and LogBlock32 describe the 32-bit one).
 */
#ifndef ZARNEL50_H_
#define ZARNEL50_H_

#include <stdint.h>

#if defined(ZARNEL50_BUILDING)
#define ZN_API __attribute__((visibility("default")))
#else
#define ZN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version this library reports; callers refuse anything below 0x52402. */
#define ZN_LIBRARY_VERSION 0x52410
/* The value a caller stores in UserListBlock.AccessValue before User_open. */
#define ZN_ACCESS_VALUE 0x5A4E5553u

/* Fixed arguments of the call sites. */
#define ZN_USER_READ_MODE 42
#define ZN_READ_MODE 19
#define ZN_ORDER_CALL 16
#define ZN_KEY_COMPARE 6
#define ZN_PATH_SIZE 260
#define ZN_INDEX_KEY_SIZE 20

/* The bits of a contact's Flags (field 15), shown as "D", "C", "1", "2". */
#define ZN_FLAG_DIRECT 0x08 /* "D": a card went direct */
#define ZN_FLAG_CARD 0x10   /* "C": confirmed by a paper card */
#define ZN_FLAG_LOTW 0x20   /* "1": confirmed on LoTW */
#define ZN_FLAG_EQSL 0x40   /* "2": confirmed on eQSL */
/* The confirmations among them. */
#define ZN_CONFIRMATIONS (ZN_FLAG_CARD | ZN_FLAG_LOTW | ZN_FLAG_EQSL)

#pragma pack(push, 1)

/* The open user list and its current user record. 424 bytes. */
typedef struct UserListBlock {
  char UserCall[7];                /*   0: call sign of the current user */
  char UserName[13];               /*   7: name of the current user */
  unsigned char LibArea1[91];      /*  20: the library's */
  unsigned char IndexFlag;         /* 111: nonzero when the list's index is unusable */
  unsigned char LibArea2[20];      /* 112: the library's */
  int32_t UserCount;               /* 132: users in the open list */
  uint32_t AccessValue;            /* 136: ZN_ACCESS_VALUE, stored by the caller */
  unsigned char LibArea3[24];      /* 140: the library's */
  char UserListPath[ZN_PATH_SIZE]; /* 164: path of the open list */
} UserListBlock;

#define ZN_QSOVIEW_FIELDS(TEXTPTR)                                   \
  char Call[21];            /*   0: field 1  */                      \
  char Date[9];             /*  21: field 2  */                      \
  char Time[7];             /*  30: field 3  */                      \
  char Code[7];             /*  37: field 8  */                      \
  char GridLoc[7];          /*  44: field 9  */                      \
  char Qsl[4];              /*  51: field 10 */                      \
  uint16_t Flags;           /*  55: field 15, bits 3..6 = D C 1 2 */ \
  char TextArea[764];       /*  57: field 4 ("His") at its start */  \
  TEXTPTR My;               /* 821: field 5  */                      \
  TEXTPTR Freq;             /*      field 6  */                      \
  TEXTPTR Mode;             /*      field 7  */                      \
  TEXTPTR Name;             /*      field 11 */                      \
  TEXTPTR Qth;              /*      field 12 */                      \
  TEXTPTR Remarks1;         /*      field 13 */                      \
  TEXTPTR Remarks2;         /*      field 14 */                      \
  unsigned char LibTail[8]; /*      the library's */

/* One logged contact as displayed. 857 bytes (32-bit), 885 bytes (64-bit). */
typedef struct QsoView {
  ZN_QSOVIEW_FIELDS(const char*)
} QsoView;

/* The position in the log's call-sign index. Its content is the library's. */
typedef struct CallIndexBlock {
  unsigned char Data[1623];
} CallIndexBlock;

#define ZN_LOGBLOCK_FIELDS(VIEW)                                         \
  VIEW Current;                   /*    0: the current record */         \
  char ReadCall[888];             /*  857: call sign read by ZNW_read */ \
  int32_t RecordCount;            /* 1745: records in the open log */    \
  unsigned char LibArea1[14];     /* 1749: the library's */              \
  char DisplayPath[ZN_PATH_SIZE]; /* 1763 */                             \
  unsigned char LibArea2[22];     /* 2023: the library's */              \
  char ReopenPath[ZN_PATH_SIZE];  /* 2045 */                             \
  CallIndexBlock CallIndex;       /* 2305 */

/* The open log. 3928 bytes (32-bit), 3956 bytes (64-bit). */
typedef struct LogBlock {
  ZN_LOGBLOCK_FIELDS(QsoView)
} LogBlock;

/* The 32-bit layouts, kept so that both are asserted on every build. */
typedef struct QsoView32 {
  ZN_QSOVIEW_FIELDS(uint32_t)
} QsoView32;
typedef struct LogBlock32 {
  ZN_LOGBLOCK_FIELDS(QsoView32)
} LogBlock32;

#pragma pack(pop)

/* The sixteen operations. */
ZN_API int32_t GetZndllVersion(void);
ZN_API int32_t User_open(int32_t zero1, int32_t zero2, UserListBlock* block, const char* path);
ZN_API int32_t User_close(UserListBlock* block);
ZN_API int32_t User_Seek(UserListBlock* block, const char* call);
ZN_API int32_t User_Read(int32_t mode, int32_t number, UserListBlock* block);
ZN_API int32_t ZarnelOpen(int32_t zero1, LogBlock* block, const char* path, int32_t zero2);
ZN_API int32_t ZarnelClose(LogBlock* block, int32_t zero);
ZN_API int32_t ZNW_read(LogBlock* block, int32_t record, int32_t mode);
ZN_API int32_t ZNW_readv(LogBlock* block, int32_t record, QsoView* view);
ZN_API int32_t ZNW_seek(LogBlock* block, const char* key, int32_t order);
ZN_API int32_t ZNW_skip(LogBlock* block, int32_t count, int32_t order);
ZN_API int32_t idx_search(CallIndexBlock* index, const char* key, int32_t n);
ZN_API int32_t idx_next(CallIndexBlock* index);
ZN_API int32_t Idx_KeyRead(char* buffer, LogBlock* block, int32_t order);
ZN_API int32_t FreqPCheck(const char* text);
/* FreqPCheck's codes: 0 to 15 the sixteen usual bands, -1 down to
 * ZN_LOWEST_BAND the others (2200 m, 630 m, 60 m, 4 m, ...), ZN_NO_BAND a text
 * that names no band. */
#define ZN_LOWEST_BAND (-13)
#define ZN_NO_BAND 16
ZN_API int32_t StrToLong(const char* text);

/* What of an open log or user list has been found damaged since it was
 * opened: -1 for a block that is not open, else the sum of
 * ZN_DAMAGE_INDEX, a part of the index failed its check at its first use
 * (the answers then come from the records: an index built in memory, the
 * walks reading the records, no tally section), and ZN_DAMAGE_DATA, a
 * record or user could not be read or failed its check, or the file was
 * cut short beneath its mapping (an answer then lacks it).  0: nothing. */
#define ZN_DAMAGE_INDEX 1
#define ZN_DAMAGE_DATA 2
ZN_API int32_t ZNW_damage(LogBlock* block);
ZN_API int32_t ZNU_damage(UserListBlock* block);

/* Operations of this library beyond the sixteen: the call keys of users,
 * and answers from the tally section of a log index of version 3
 * (docs/file-formats.md), which holds per record its class, the triple
 * (band code, mode key, confirmations) -- FreqPCheck of its frequency text,
 * the first up to 4 bytes of its mode text and its Flags & ZN_CONFIRMATIONS
 * -- and its call key, the first up to 6 bytes of its
 * call sign.  Every ZNT_ one fails for a log without a sound section (an
 * older index, none, or a damaged section: the section is checked whole at
 * its first use after the open), and the caller then asks the sixteen as
 * before.
 *
 * ZNU_keys: the call keys of users `first` to first + count - 1 of an open
 * user list into `keys` (7 bytes each): what UserCall holds after User_Read
 * of that user with its byte 6 made zero.  0 on success; 1 when any of them
 * cannot be read (or the list was cut short beneath its mapping).
 * ZNT_classes: the number of classes of the open log's section (classes are
 * numbered from 0), or 0 when it has no sound section.
 * ZNT_class: band code, mode key (zero-terminated, 5 bytes of room) and
 * confirmations (the flag bits of ZN_CONFIRMATIONS its records carry) of
 * class `number`; 0 on success, 1 otherwise.
 * ZNT_classmode: the whole mode text that the records of class `number`
 * share (blanks after its first 4 bytes left off), zero-terminated, into
 * `mode` (16 bytes of room): 0; 2 when they have more than one mode text;
 * 3 when the one they share is longer than 15 bytes (not kept); 1
 * otherwise.
 * ZNT_pairs: the classes the records of the call key of `key` have, each
 * with its number of records, at most `room` of them into `classes` and
 * `records` (in class order); returns how many the key has (0 when no
 * record has it), or -1 on failure.
 * ZNT_scan: the records `first` to `last` (1 <= first <= last <= the log's
 * count) whose call key User_Seek would find in the open user list `users`
 * and whose class c has pass[c] nonzero (`pass` not null), in record order,
 * into `numbers` (room for last - first + 1) and their number into
 * *matches.  Whether User_Seek finds a call key is asked once per key and
 * user list; the list's current user is not changed.  0 on success, 1
 * otherwise (also when either file was cut short beneath its mapping).
 * ZNT_usertally: for every user n, 1 to UserCount, of the open user list
 * `users`, into records[n - 1] how many records have the call key of that
 * user (the key ZNU_keys gives) and a class c with pass[c] nonzero (`pass`
 * null: every class); -1 there for a user whose key is empty or not plain
 * ASCII, which the section does not answer for (the library cuts a search
 * key at a character boundary).  `records` has room for UserCount numbers.
 * When `progress` is not null it is called with `context` and each n that
 * is a multiple of `step` (at least 1), in ascending order, once every user
 * is answered (a failure calls it not at all).
 * Where each user's key lies in the section is found once per log and user
 * list; from the second call about the same list on, the answers come from
 * a table of the users' shares made then (what ZNT_userpairs gives).  0 on
 * success; 1 when any of the users cannot be read, the log has no sound
 * section, or either file was cut short beneath its mapping (what
 * `records` then holds counts for nothing).
 * ZNT_userpairs: for every user n, 1 to UserCount, of the open user list
 * `users`, the pairs ZNT_pairs gives for the call key of that user (the key
 * ZNU_keys gives), one user after another: user n's are classes[first[n -
 * 1]] to classes[first[n] - 1], each with its records at the same place of
 * `records`; none for a user whose key is empty or not plain ASCII (as
 * ZNT_usertally's -1).  `first` has room for UserCount + 1 numbers and is
 * always filled; `classes` and `records` only when `room` holds every pair.
 * Returns the number of pairs, or -1 on failure (as ZNT_usertally's 1).
 * A call with `room` 0 and `classes` null, which asks for the number
 * alone, is not counted as a question about the list (the table of
 * ZNT_usertally is made at the second). */
ZN_API int32_t ZNU_keys(UserListBlock* block, int32_t first, int32_t count, char* keys);
ZN_API int32_t ZNT_classes(LogBlock* block);
ZN_API int32_t ZNT_class(LogBlock* block, int32_t number, int32_t* band_code, char* mode_key,
                         int32_t* confirmations);
ZN_API int32_t ZNT_classmode(LogBlock* block, int32_t number, char* mode);
ZN_API int32_t ZNT_pairs(LogBlock* block, const char* key, int32_t* classes, int32_t* records,
                         int32_t room);
ZN_API int32_t ZNT_scan(LogBlock* block, UserListBlock* users, const unsigned char* pass,
                        int32_t first, int32_t last, int32_t* numbers, int32_t* matches);
ZN_API int32_t ZNT_usertally(LogBlock* block, UserListBlock* users, const unsigned char* pass,
                             int32_t* records, int32_t step,
                             void (*progress)(void* context, int32_t user), void* context);
ZN_API int32_t ZNT_userpairs(LogBlock* block, UserListBlock* users, int32_t* first,
                             int32_t* classes, int32_t* records, int32_t room);

#ifdef __cplusplus
} /* extern "C" */

#include <cstddef>

#define ZN_AT(T, F, POS) static_assert(offsetof(T, F) == (POS), #T "." #F)

static_assert(sizeof(UserListBlock) == 424, "UserListBlock size");
ZN_AT(UserListBlock, UserCall, 0);
ZN_AT(UserListBlock, UserName, 7);
ZN_AT(UserListBlock, LibArea1, 20);
ZN_AT(UserListBlock, IndexFlag, 111);
ZN_AT(UserListBlock, LibArea2, 112);
ZN_AT(UserListBlock, UserCount, 132);
ZN_AT(UserListBlock, AccessValue, 136);
ZN_AT(UserListBlock, LibArea3, 140);
ZN_AT(UserListBlock, UserListPath, 164);

/* Positions of a QsoView and a LogBlock whose text pointers are P bytes. */
#define ZN_CHECK_QSOVIEW(T, P)                           \
  static_assert(sizeof(T) == 829 + 7 * (P), #T " size"); \
  ZN_AT(T, Call, 0);                                     \
  ZN_AT(T, Date, 21);                                    \
  ZN_AT(T, Time, 30);                                    \
  ZN_AT(T, Code, 37);                                    \
  ZN_AT(T, GridLoc, 44);                                 \
  ZN_AT(T, Qsl, 51);                                     \
  ZN_AT(T, Flags, 55);                                   \
  ZN_AT(T, TextArea, 57);                                \
  ZN_AT(T, My, 821);                                     \
  ZN_AT(T, Freq, 821 + 1 * (P));                         \
  ZN_AT(T, Mode, 821 + 2 * (P));                         \
  ZN_AT(T, Name, 821 + 3 * (P));                         \
  ZN_AT(T, Qth, 821 + 4 * (P));                          \
  ZN_AT(T, Remarks1, 821 + 5 * (P));                     \
  ZN_AT(T, Remarks2, 821 + 6 * (P));                     \
  ZN_AT(T, LibTail, 821 + 7 * (P))

#define ZN_CHECK_LOGBLOCK(T, P)                               \
  static_assert(sizeof(T) == 3928 + 7 * ((P)-4), #T " size"); \
  ZN_AT(T, Current, 0);                                       \
  ZN_AT(T, ReadCall, 857 + 7 * ((P)-4));                      \
  ZN_AT(T, RecordCount, 1745 + 7 * ((P)-4));                  \
  ZN_AT(T, LibArea1, 1749 + 7 * ((P)-4));                     \
  ZN_AT(T, DisplayPath, 1763 + 7 * ((P)-4));                  \
  ZN_AT(T, LibArea2, 2023 + 7 * ((P)-4));                     \
  ZN_AT(T, ReopenPath, 2045 + 7 * ((P)-4));                   \
  ZN_AT(T, CallIndex, 2305 + 7 * ((P)-4))

ZN_CHECK_QSOVIEW(QsoView32, 4);
ZN_CHECK_LOGBLOCK(LogBlock32, 4);
ZN_CHECK_QSOVIEW(QsoView, sizeof(void*));
ZN_CHECK_LOGBLOCK(LogBlock, sizeof(void*));
static_assert(sizeof(void*) != 8 || sizeof(QsoView) == 885, "64-bit QsoView");
static_assert(sizeof(void*) != 8 || sizeof(LogBlock) == 3956, "64-bit LogBlock");

#undef ZN_CHECK_QSOVIEW
#undef ZN_CHECK_LOGBLOCK
#undef ZN_AT
#endif /* __cplusplus */

#endif /* ZARNEL50_H_ */
