// Precompiled header for test targets of logic: the core header and GoogleTest.
#pragma once
#include "pch_core.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
