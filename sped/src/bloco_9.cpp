// Bloco 9: abertura (9001), a totalização das linhas por tipo de registro (9900),
// o encerramento do bloco (9990) e do arquivo (9999). As quantidades vêm das
// contagens da tabela de registros no momento da chamada, de modo que 9900 deve
// vir depois de todos os outros registros, exceto 9990 e 9999.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

#include <string>

using sped::Campo;
using sped::Registro;

int Registro9001(const char *IND_MOV)
{
    return sped::AbreBloco("9001", " REGISTRO 9001", 0, IND_MOV);
}

int Registro9900(void)
{
    Registro r("9900", " REGISTRO 9900", 0);
    if (!r)
        return -1;
    sped::Execucao &execucao = r.execucao();
    sped::TabelaRegistros &tabela = execucao.tabela();
    const int proprio = r.indice();
    // A ordem antes da primeira linha: uma quebra sai com o rastro desta chamada.
    r.verificaOrdem();
    // Uma segunda chamada repetiria todas as totalizações: o arquivo seria recusado.
    if (r.verificaUnico())
        return r.grava({});
    const bool observou = !execucao.observacoes().empty();
    bool gravouTudo = true;
    auto grava = [&](std::string_view linha) {
        if (execucao.GravaRegistro(linha))
            return true;
        gravouTudo = false;
        return false;
    };

    std::string linha;
    for (int i = 0; i < sped::TabelaRegistros::Tamanho; ++i) {
        if (tabela[i].OK <= 0)
            continue;
        if (i == proprio) {
            // A linha do próprio 9900 entra na sua contagem.
            tabela.contaGravado(proprio);
            continue;
        }
        // 9990 e 9999 gravados antes da totalização (fora de ordem) já têm as suas
        // linhas prontas abaixo; totalizá-los aqui também as repetiria.
        const std::string_view codigo = tabela[i].codigo();
        if (codigo == "9990" || codigo == "9999")
            continue;
        const Campo registro = r.texto(codigo, 4, "Registro que será totalizado no próximo campo:"_cp);
        const Campo total = r.contagem(tabela[i].OK, "Total de registros do tipo informado no campo anterior:");
        linha = "|9900|";
        linha += registro.valor();
        linha += total.valor();
        if (grava(linha))
            tabela.contaGravado(proprio);
    }
    // Os totais de 9900, 9990 e 9999 vão prontos: 9990 e 9999 ainda não foram gravados.
    grava("|9900|9900|" + std::to_string(tabela[proprio].OK + 2) + "|");
    grava("|9900|9990|1|");
    grava("|9900|9999|1|");

    if (observou)
        ++tabela[proprio].OBS;
    tabela.contaGravado(proprio);
    return gravouTudo ? 0 : -1;
}

int Registro9990(void)
{
    Registro r("9990", " REGISTRO 9990", 0);
    if (!r)
        return -1;
    // Mais 2: as linhas de 9900 que a contagem de 9900 ainda não tem e a do 9999.
    const Campo quantidade =
        r.contagem(1 + r.execucao().tabela().somaBloco('9') + 2, "Quantidade total de linhas do Bloco 9:");
    r.verificaOrdem();
    r.verificaUnico();
    return r.grava({quantidade});
}

int Registro9999(void)
{
    Registro r("9999", "", 0);
    if (!r)
        return -1;
    sped::Execucao &execucao = r.execucao();
    sped::TabelaRegistros &tabela = execucao.tabela();
    // Mais 2: a linha de 9900 que a contagem de 9900 não tem e a do próprio 9999.
    const Campo quantidade = r.contagem(2 + tabela.somaGeral(), "Quantidade total de linhas do arquivo digital:");
    // Um segundo 9999 tornaria o arquivo inválido.
    r.verificaUnico();
    if (r.grava({quantidade}) != 0)
        return -1;

    // Registros obrigatórios ausentes: relatados em erro.txt logo depois do 9999.
    for (int i = 1; i < sped::TabelaRegistros::Tamanho; ++i) {
        const sped::SlotRegistro &slot = tabela[i];
        if (!slot.Obrigatorio || slot.OK > 0)
            continue;
        std::string achado(1, '-');
        achado += std::to_string(i + 1);
        achado += " Registro";
        achado += slot.codigo();
        achado += " obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo"_cp;
        execucao.erros().push_back(std::move(achado));
    }
    if (!execucao.erros().empty()) {
        execucao.rastro().linha(" REGISTRO 9999");
        execucao.GravaErro();
    }
    return 0;
}
