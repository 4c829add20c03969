// Impressão de textos Qt nas mensagens de falha dos testes.
#pragma once

#include <QDate>
#include <QString>
#include <ostream>

inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QDate &data, std::ostream *saida)
{
    *saida << data.toString(Qt::ISODate).toStdString();
}
