/*-----------------------------------------------------------------
   testimage.h -- a Qt image as the tests' TestImage (ARGB, row by
                  row), for the test helpers that grab what is shown
  -----------------------------------------------------------------*/
#pragma once

#include <QImage>

#include "testsupport.h"

TestImage ToTestImage(const QImage& source);
