// Precompiled header for window targets: Qt Widgets and the core header.
#pragma once
#include "pch_core.h"
#include <QtWidgets>
