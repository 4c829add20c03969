// A pasta em que começa o diálogo de gravação de um arquivo de declaração ou de
// exportação: a que o usuário usou da última vez, quando ainda existe, senão a pasta
// de sempre do escritório.
#pragma once

#include <QString>

namespace comum {

/// A pasta inicial do diálogo de gravação, como caminho desta máquina:
/// - a `lembrada` (uma pasta desta máquina ou, na forma do escritório, "C:\Sefip"),
///   quando existe; lembrar a pasta não cria pasta nem unidade;
/// - senão a `padrao`, na forma do escritório ("C:\Caixa\Sefip\", "A:\"), criada
///   quando falta;
/// - sem ela, a raiz do disco C: do escritório (a pasta pessoal, se nem ela existe).
QString PastaInicialGravacao(const QString &lembrada, const QString &padrao);

/// Um arquivo cujo caminho o usuário digitou, como caminho desta máquina: na forma do
/// escritório ("C:\\Ecf\\e14.txt") vai para a pasta da unidade; os outros ficam como estão.
QString CaminhoDigitado(const QString &digitado);

/// O arquivo que um diálogo de gravação ou de abertura devolve, como caminho desta
/// máquina: um nome digitado na forma do escritório ("A:\\VornEscrita.001") chega
/// juntado à pasta mostrada, e vale o caminho digitado; os outros ficam como estão.
QString ArquivoDoDialogo(const QString &devolvido);

/// Um caminho desta máquina como o usuário o conhece: na forma do escritório
/// ("C:\\Docs\\carta.docx") quando fica sob a raiz dos dados, senão como está.
QString CaminhoDoEscritorio(const QString &nativo);

/// A pasta em que começa o diálogo de abertura de um arquivo: a do caminho digitado
/// (`atual`), quando há um; senão a raiz do disco C: do escritório.
QString PastaInicialAbertura(const QString &atual);

} // namespace comum
