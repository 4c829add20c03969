// Cópias das páginas dos relatórios em imagens JPEG: as anexadas ao email do
// relatório ("Pagina1.jpg", "Pagina2.jpg"...) e as guardadas para o portal do
// escritório na pasta das preferências, por empresa e por tipo de relatório
// ("<pasta>\<código do portal>\<tipo>\<nome>-00012.jpg").
//
// O comando que imprime um relatório marca, antes da visualização, o tipo (a
// subpasta) e o nome-base das imagens; tipo vazio quer dizer que o relatório não
// tem cópias. A visualização limpa a marca quando termina.
#pragma once

#include "platform/report/page.h"
#include "platform/errors/result.h"

#include <QString>
#include <functional>

namespace platform::settings {
class RegistryIni;
}

namespace comum {

/// A marca das cópias em JPEG do próximo relatório visualizado, com os nomes da
/// janela principal: `TipoRltrJpg` é a subpasta ("RecBrutaAcum", "LivroIcms"...),
/// `NomeRltrJpg` o início dos nomes dos arquivos (o ano, "03-2010", "31-12-2010").
struct EtiquetaRltrJpg {
    QString TipoRltrJpg;
    QString NomeRltrJpg;
};

/// O que a empresa atual diz das cópias: `ExptImgRedoZazo` "S" liga as cópias;
/// `CodgEmprRedoZazo` é a pasta da empresa no portal.
struct EmpresaImagens {
    QString CodgEmprRedoZazo;
    QString ExptImgRedoZazo;
};

/// As preferências do usuário (seção "Outros1" da configuração do programa).
struct PreferenciasImagens {
    QString SalvarRltrEmJpg;  ///< "S" ou "N"; sem o valor gravado vale "S".
    QString PastaRltrJpg;     ///< Pasta na forma do Windows; padrão "C:\Vorn\VornFTP\Imagens".

    static PreferenciasImagens ler(const platform::settings::RegistryIni &configuracao);
};

/// "A "Pasta para gravação das imagens jpg"<CR>especificada no Preferências não existe".
QString MensagemPastaImagensInexistente();

/// Se as páginas deste relatório vão para o portal: tipo marcado, empresa com
/// `ExptImgRedoZazo` "S" e preferência `SalvarRltrEmJpg` "S". Quando vão mas a
/// pasta das preferências não existe, falha com MensagemPastaImagensInexistente()
/// e nada deve ser gravado.
platform::Result<bool> SalvarRltrEmJpg(const EtiquetaRltrJpg &etiqueta, const EmpresaImagens &empresa,
                                       const PreferenciasImagens &preferencias);

/// O começo dos caminhos das imagens do portal (caminho desta máquina):
/// pasta + código do portal da empresa + tipo, pasta criada com as de cima quando
/// falta, mais `NomeRltrJpg`. Vazio quando o relatório não vai para o portal.
/// Falha com a mensagem da pasta inexistente, ou quando a pasta não pode ser criada.
platform::Result<QString> ArqRltrJpg(const EtiquetaRltrJpg &etiqueta, const EmpresaImagens &empresa,
                                     const PreferenciasImagens &preferencias);

/// Nome da imagem da página `pagina` (1, 2, ...) anexada ao email: "Pagina" + número
/// sem zeros à esquerda + ".jpg".
QString NomeImagemEmail(int pagina);

/// Caminho da imagem da página `pagina` no portal: `prefixo` (de ArqRltrJpg) + "-" +
/// número com cinco dígitos + ".jpg" ("2010-00012.jpg").
QString NomeImagemPortal(const QString &prefixo, int pagina);

/// Qualidade JPEG das cópias e resolução (a página em pixels de tela).
constexpr int kQualidadeJpeg = 50;
constexpr double kPontosPorPolegadaImagem = 96.0;

/// Andamento de uma gravação: página gravada (1, 2, ...) de `total`.
using AndamentoImagens = std::function<void(int pagina, int total)>;

/// Grava cada página de `documento` no arquivo que `nomeDaPagina(n)` dá (n a
/// partir de 1), em JPEG de qualidade 50. Para na primeira falha, que volta com o
/// nome do arquivo como contexto. Devolve os caminhos gravados, em ordem.
platform::Result<QStringList> GravarPaginasJpeg(const platform::report::Document &documento,
                                                const std::function<QString(int)> &nomeDaPagina,
                                                const AndamentoImagens &andamento = {});

} // namespace comum
