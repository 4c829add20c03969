// Precompiled header for test targets without Qt: the plain header and GoogleTest.
#pragma once
#include "pch_plain.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
