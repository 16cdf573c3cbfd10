/*-----------------------------------------------------------------
   testinternal.h -- what the test helpers' own files share: a Qt
                     image as the tests' TestImage (ARGB, row by row),
                     and a message box answered with a button
  -----------------------------------------------------------------*/
#pragma once

#include <QImage>
#include <QMessageBox>

#include "testsupport.h"

TestImage ToTestImage(const QImage& source);

/* Presses the box's button for IDYES, IDNO, IDCANCEL or (anything
   else) IDOK; a box without that button is closed. */
void AnswerMessageBox(QMessageBox* box, int answer);
