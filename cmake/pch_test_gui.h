// Precompiled header for test targets of windows: the window header and GoogleTest.
#pragma once
#include "pch_gui.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
