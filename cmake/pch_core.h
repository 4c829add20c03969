// Precompiled header for logic targets: Qt Core and standard headers only.
#pragma once
#include "pch_plain.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "pch_concat.h"
