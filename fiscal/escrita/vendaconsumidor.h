// O lançamento simplificado das vendas a consumidor final no livro de saídas: os
// dados que se repetem de nota para nota (espécie, série, UF, CFOP, CCA, cliente,
// venda à vista) são digitados uma vez e guardados na configuração (seção
// "NFConsumidor"); cada nota pede só o dia, o número, a faixa e o total, que vai
// inteiro para as isentas ou outras do ICMS (e do IPI), como as preferências dizem.
#pragma once

#include "fiscal/escrita/lancamentolivro.h"

#include <functional>

namespace fiscal::escrita {

/// Os valores guardados entre as notas e entre as execuções.
struct DadosMantidosConsumidor {
    QString diaMes, especie, serie, uf, cfop, codConta, cnpj;
    bool vendaVista = true;
    bool repete = true;
};

using LerConfiguracao = std::function<QString(const QString &secao, const QString &chave)>;
using GravarConfiguracao = std::function<void(const QString &secao, const QString &chave, const QString &valor)>;

/// Lê a seção "NFConsumidor"; as chaves ausentes valem os padrões da primeira vez
/// ("NFC", "02", a UF da empresa, "5102", venda à vista e repetir ligados).
DadosMantidosConsumidor LerDadosConsumidor(const LerConfiguracao &ler, const QString &ufEmpresa);
void GravarDadosConsumidor(const GravarConfiguracao &gravar, const DadosMantidosConsumidor &dados);

/// O número seguinte da venda: o último número da nota (a faixa quando preenchida)
/// mais um, com zeros à esquerda até o tamanho dele e, no mínimo, seis caracteres.
/// Nada quando o número não é numérico.
std::optional<QString> ProximoNumeroConsumidor(const QString &nota, const QString &notaA);

class VendaConsumidor {
public:
    VendaConsumidor(ConjuntosLancamento conjuntos, DadosMantidosConsumidor mantidos);

    LancamentoLivro &lancamento() { return m_lancamento; }
    DadosMantidosConsumidor &mantidos() { return m_mantidos; }

    /// Ao entrar num campo da nota nova: os valores guardados e as preferências.
    bool PreencherAoEntrar(const QString &campo);
    /// Dia/mês ao sair: as conferências do dia/mês; aceito, "Data" e "Emissão".
    Checagem SairDiaMes();
    /// O valor contábil está vazio (a gravação pergunta se continua zerado).
    bool valorVazio() const;
    /// Compõe as colunas, grava, guarda os valores e começa a próxima nota.
    platform::Result<Gravacao> Gravar();

private:
    LancamentoLivro m_lancamento;
    DadosMantidosConsumidor m_mantidos;
};

} // namespace fiscal::escrita
