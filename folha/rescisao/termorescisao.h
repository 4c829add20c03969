// O termo de rescisão do contrato de trabalho: as linhas de verbas tiradas das
// linhas da rescisão do empregado (14 proventos e 10 descontos, com as sobras
// somadas em "Outros Proventos" e "Outros Descontos"), os dados da empresa, do
// empregado e da rescisão, e os dois modelos impressos do termo.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace folha::rescisao {

using Moeda = platform::text::Currency;
using platform::Status;

/// Uma linha da folha de rescisão do empregado (PAGR).
struct VerbaRescisao {
    QString proventoDesconto;  ///< "P" ou "D"
    int rotina = 0;            ///< código da rotina mensal
    QString descricao;
    QString referencia;
    Moeda valor;
    Moeda baseCalculo;
};

/// As linhas da folha de rescisão do empregado na competência "MM/AA", na ordem
/// da tabela.
std::vector<VerbaRescisao> LerVerbasRescisao(platform::db::Dataset &pagr, const QString &competencia,
                                             const QString &codigoFuncionario);

struct LinhaTermo {
    QString descricao;
    QString referencia;
    Moeda valor;
};

enum class ModeloTermo { Novo, Antigo };

inline constexpr int kLinhasProventos = 14;
inline constexpr int kLinhasDescontos = 10;

/// O conteúdo das linhas do termo (a linha de RESCCOMP).
struct BufferTermo {
    QString campo23;    ///< caracteres 1-25 da causa
    QString campo23B;   ///< caracteres 26-50
    std::vector<LinhaTermo> proventos;   ///< no máximo 14
    std::vector<LinhaTermo> descontos;   ///< no máximo 10
    /// Soma dos proventos depois do 14º: o termo mostra a linha "Outros Proventos"
    /// para que o total dos proventos feche com as linhas impressas.
    std::optional<Moeda> outrosProventos;
    std::optional<Moeda> outrosDescontos;  ///< soma dos descontos depois do 10º
    std::optional<Moeda> totalProventos;   ///< linha "P" da rotina 90
    std::optional<Moeda> totalDescontos;   ///< linha "D" da rotina 91
    std::optional<Moeda> saldoDevedor;     ///< descontos − proventos, quando não menores
    std::optional<Moeda> liquidoReceber;   ///< proventos − descontos, quando maiores
    QString dataHomologacao;
    /// Referência da última pensão (rotinas 22 e 23) + "%" no modelo novo; vazio sem pensão.
    QString pensao;
};

BufferTermo MontarBufferTermo(const std::vector<VerbaRescisao> &verbas, const QString &causa, ModeloTermo modelo,
                              const QString &dataHomologacao);

/// Esvazia a tabela de impressão (RESCCOMP) e grava nela a linha do termo.
Status GravarBufferTermo(platform::db::Table &resccomp, const BufferTermo &buffer);

/// Os dados do termo que não vêm das linhas de verbas.
struct DadosTermo {
    // empresa
    QString cnpjCei;            ///< CGC/CNPJ formatado, ou "CEI: " + CEI
    QString codigoEmpresa, razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep, cnae;
    QString fgtsBanco, fgtsAgencia, fgtsCodigoAgencia;
    QString cnpjTomador;
    QString respNome, respCargo, respCpf;
    // empregado
    QString codigoFuncionario, nome, nomeCompleto, enderecoFunc, bairroFunc, cidadeFunc, ufFunc, cepFunc;
    QString carteira, serieCtps, ufCtps, pis, cpf, contaFgts, nomeMae, tipoFgts;
    QDate nascimento, admissao, opcao, demissao;
    // rescisão
    QDate avisoPrevio;
    std::optional<Moeda> maiorRemuneracao;
    QString codigoSaque;
    // respostas do usuário na impressão
    QString localData;          ///< campo 56 do modelo novo
    QString codigoAfastamento;  ///< campo 26 do modelo novo (proposto: o código de saque)
    QString pensao;             ///< campo 27 do modelo novo ("Não" sem pensão)
    bool imprimirDataAviso = false;  ///< a caixa "Imprimir data do aviso na rescisão"
};

/// O registro da empresa no termo: "CEI: " + CEI quando a inscrição é do tipo "2";
/// senão o CGC/MF como "99.999.999/9999-99" (o CPF com a sua máscara; sem inscrição,
/// em branco).
QString InscricaoTermo(const QString &tipoInscricao, const QString &cgc, const QString &cei);

/// Lê os dados da empresa, do empregado, da rescisão e do tomador (`tomadores`
/// posicionável pelo código; nulo: sem tomador) nas linhas correntes.
DadosTermo LerDadosTermo(platform::db::Dataset &empresa, platform::db::Dataset &funcionario,
                         platform::db::Dataset &rescisao, platform::db::Dataset *tomadores);

/// Se a data do aviso prévio sai no termo: sempre com a caixa marcada; sem ela, só
/// quando difere da data de demissão.
bool ImprimeDataAviso(const QDate &aviso, const QDate &demissao, bool caixaMarcada);

/// O nome da imagem do termo: código do empregado + "-" + só os dígitos do PIS.
QString NomeImagemTermo(const QString &codigoFuncionario, const QString &pis);

/// O termo impresso, no modelo escolhido (uma página).
platform::report::Document DocumentoTermo(ModeloTermo modelo, const DadosTermo &dados, const BufferTermo &buffer);

/// As perguntas da impressão: cada uma propõe um texto; nulo (cancelar) fica com a proposta.
class PerguntasTermo {
public:
    virtual ~PerguntasTermo() = default;
    virtual std::optional<QString> perguntar(const QString &titulo, const QString &pergunta,
                                             const QString &proposta) = 0;
};

/// O que a impressão do termo entrega à janela: as páginas e o nome da imagem.
struct ImpressaoTermo {
    platform::report::Document documento;
    QString pastaImagem;  ///< "Rescisao"
    QString nomeImagem;
};

/// A impressão do termo, na ordem da janela da rescisão: a data de homologação (só
/// no modelo antigo), a linha da tabela de impressão (`resccomp`; nula: não grava),
/// o local e a data (proposta: município-UF, `hojePorExtenso`), o código de
/// afastamento (proposta: o código de saque) e, no modelo novo, a pensão (proposta:
/// a das linhas, ou "Não").
platform::Result<ImpressaoTermo> ImprimirTermo(ModeloTermo modelo, DadosTermo dados,
                                               const std::vector<VerbaRescisao> &verbas, const QString &causa,
                                               const QString &hojePorExtenso, PerguntasTermo &perguntas,
                                               platform::db::Table *resccomp);

} // namespace folha::rescisao
