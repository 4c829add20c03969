// A janela de abertura, mostrada enquanto o programa abre as suas tabelas.
#pragma once

#include <QDate>
#include <QWidget>

namespace fiscal::janelas {

class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(const QDate &hoje, QWidget *parent = nullptr);
};

} // namespace fiscal::janelas
