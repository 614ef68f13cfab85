// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// wait.h - tests wait for what the event loop brings about (a button's
// access key clicks it only after its short press animation).
#ifndef PEMRICK_PLATFORM_TESTING_WAIT_H_
#define PEMRICK_PLATFORM_TESTING_WAIT_H_

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace vcl {

// Handles events until done() holds or timeout_ms have passed; returns done().
template <typename Done>
bool WaitUntil(Done done, int timeout_ms = 2000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeout_ms) QTest::qWait(10);
  return done();
}

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_TESTING_WAIT_H_
