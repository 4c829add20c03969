// O diálogo de abertura de um arquivo em que o usuário pode digitar o caminho na
// forma do escritório ("C:\Docs\carta.docx"), como digita nas caixas de texto.
#pragma once

#include <QString>

class QWidget;

namespace comum {

/// O arquivo escolhido (caminho desta máquina) ou vazio, se o usuário cancelou.
/// Começa em `pasta`; um nome digitado na forma do escritório vale como o caminho
/// dele quando o arquivo existe (senão o diálogo segue aberto, como para um nome
/// qualquer que não existe).
QString ArquivoParaAbrir(QWidget *dono, const QString &titulo, const QString &pasta, const QString &filtro = {});

} // namespace comum
