// O lançamento de uma nota nos livros de saídas e de entradas sobre o conjunto de
// dados do livro: cada passo que a janela roda ao sair de um campo (dia/mês,
// emissão, espécie, número, CFOP, participante, valor contábil, base, alíquotas),
// a conferência e a gravação com o próximo número, a memória da última nota, a
// conferência do RCPE e as linhas já lançadas da mesma nota. As perguntas e os
// diálogos ficam com a janela: aqui cada passo devolve o que mostrar e o que pedir.
#pragma once

#include "fiscal/escrita/regraslancamento.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace fiscal::escrita {

enum class Livro { Saidas, Entradas };

/// Os conjuntos que um lançamento usa; todos pertencem aos módulos de dados.
struct ConjuntosLancamento {
    Livro livro = Livro::Saidas;
    platform::db::Dataset *notas = nullptr;      ///< Saidas ou Entradas
    platform::db::Dataset *mesmaNota = nullptr;  ///< SaidasAliq ou EntradasAliq
    platform::db::Dataset *rcpe = nullptr;       ///< os itens da nota atual (pode faltar)
    platform::db::Dataset *modelos = nullptr;    ///< NFMod
    platform::db::Dataset *novoCfop = nullptr;   ///< CFOP de 2003 em diante
    platform::db::Dataset *cfopAntigo = nullptr; ///< CFOP até 2002
    platform::db::Dataset *fornecedores = nullptr;
    platform::db::Dataset *empresas = nullptr;   ///< na empresa atual
    platform::db::Dataset *preferencias = nullptr;
    std::function<QString()> exercicio;          ///< "2010"
    /// Os complementos da nota atual para o SPED, ligados a ela pelo módulo de dados
    /// (podem faltar): documentos, processos, arrecadações e cupons referenciados;
    /// nas saídas, os serviços e os transportes; nas entradas, as importações.
    platform::db::Dataset *nfRf = nullptr, *pcRf = nullptr, *doRf = nullptr, *cfRf = nullptr, *nfTb = nullptr,
                          *ccRc = nullptr, *ccAc = nullptr, *ccAr = nullptr, *opIm = nullptr;
    /// As situações do documento fiscal (SitDocF), para a lista do código da situação.
    platform::db::Dataset *situacoes = nullptr;
};

/// Os textos da última nota gravada, guardados enquanto o programa roda.
struct MemoriaUltimaNF {
    QString diaMes, emissao, especie, serie, subSerie, nota, uf, cfop, codConta, observacoes, cgcCpf, valorContabil,
        descricaoCfop;
    bool vazia() const { return diaMes.isEmpty() && especie.isEmpty() && nota.isEmpty() && cfop.isEmpty(); }
};
/// A memória de cada livro, fora de qualquer janela.
MemoriaUltimaNF &MemoriaDoLivro(Livro livro);

/// O resultado da saída do CFOP.
struct SaidaCfop {
    Checagem checagem;
    /// A UF da nota não combina com o CFOP: perguntar se continua.
    bool perguntarUf = false;
    /// O subitem fica habilitado e recebe o foco (códigos terminados em 99 até 2002).
    bool subitem = false;
    /// Entradas de empresa do Simples: mostrar o anexo (CFOP de devolução) ou escondê-lo.
    std::optional<bool> mostrarAnexo;
};

/// O resultado da saída do CNPJ/CPF.
struct SaidaParticipante {
    bool achado = false;
    /// Sem cadastro: a pergunta que oferece cadastrá-lo.
    QString pergunta;
    QString texto;  ///< o texto procurado, já formatado
};

/// Para onde vai o foco depois da composição do valor contábil.
enum class FocoComposicao { Nenhum, BaseIcms, IsentoIcms, OutrasIcms };

/// A conferência antes da gravação.
struct ConferenciaGravacao {
    bool icmsConfere = true;
    bool ipiConfere = true;
};

/// As somas das linhas já lançadas da mesma nota.
struct SomasMesmaNota {
    Moeda valorContabil, base, isentas, outras;
    Moeda total() const { return base + isentas + outras; }
    int linhas = 0;
};

/// O resultado de uma gravação.
struct Gravacao {
    /// O número não era numérico: o novo lançamento começa sem número.
    bool semProximoNumero = false;
};

class LancamentoLivro {
public:
    explicit LancamentoLivro(ConjuntosLancamento conjuntos);

    Livro livro() const { return m_c.livro; }
    const ConjuntosLancamento &conjuntos() const { return m_c; }
    bool emEdicao() const;

    // --- empresa e preferências ---------------------------------------------------
    bool contribuinteIpi() const;
    bool colunaIsentas() const;
    bool variosAnexos() const;
    bool optanteSimples() const;  ///< optante pelo Simples Nacional
    bool pedeDarf() const;         ///< IRPJ por lançamento e fora do Simples
    bool pedeReducao() const;      ///< redução de base do ICMS (não na microempresa)
    bool mostraExclusoes() const;  ///< empresa de Minas Gerais
    QString razaoSocial() const;   ///< o nome da empresa, no rodapé da janela
    std::array<QString, 10> percentuaisReducao() const;
    bool exercicioAntigo() const;  ///< exercício até 2002

    // --- ao entrar num campo de uma nota nova -------------------------------------
    /// Preenche `campo` da memória ou das preferências; true quando mudou.
    bool PreencherAoEntrar(const QString &campo, bool subitemHabilitado = false);
    /// "Nº de Ordem do Lançamento" := linhas da mesma nota + 1 (só em inclusão).
    void NumerarSequencia();

    // --- ao sair de um campo ------------------------------------------------------
    Checagem SairDiaMes();
    Checagem SairEmissao();
    Checagem SairEspecie();
    /// Completa `campo` (Nota ou NotaA) com zeros; a faixa só quando preenchida.
    void SairNota(const QString &campo);
    SaidaCfop SairCfop();
    SaidaParticipante SairParticipante();
    /// Torna atual no cadastro de participantes o da nota, pelo CNPJ/CPF gravado nela,
    /// como a saída do campo faz (as contas a receber ou a pagar abrem nele); true
    /// quando achado. Sem CNPJ/CPF na nota, o cadastro fica onde estava.
    bool LocalizarParticipante();
    /// Saída de modelo de transporte: "Data" e a data da nota que acoberta; true
    /// quando o diálogo da nota que acoberta deve abrir (nunca nas entradas).
    bool PrepararNotaAcobertada();
    /// Zera, as colunas do IPI, a microempresa e a base (reduzida pela opção 1..10,
    /// ou inteira com 0 ou nada). Devolve o campo que recebe o foco.
    FocoComposicao ComporValorContabil(std::optional<int> opcaoReducao);
    /// Zera e arredonda a base; fora do fechamento, o resto nas isentas ou outras e
    /// a alíquota pelo CFOP.
    void SairBaseIcms(bool fechando);
    /// Depois da base do ICMS, o foco vai à base do diferencial de alíquotas: nas
    /// saídas dos exercícios até 2002, com os CFOP 5.91 e 6.91.
    bool DiferencialAposBase() const;
    Aliquota ConferirAliquotaIcms() const;
    Aliquota ConferirAliquotaIpi() const;
    void CalcularIcms();
    void CalcularIpi();
    /// Entradas de outro estado ao entrar na base do diferencial: o valor contábil
    /// e a portaria "6".
    void EntrarDiferencial();
    /// A alíquota do diferencial ao sair: um número com a vírgula decimal; outra
    /// coisa, e também o campo vazio, é recusada com a mensagem e o campo volta a "0".
    Checagem SairDiferencial();
    void MarcarCancelada(bool cancelada);

    // --- conferências e gravação --------------------------------------------------
    void ZeraCampos();
    ConferenciaGravacao Conferir();
    /// Grava a nota, guarda a memória (ou a limpa sem `fixar`), atualiza a mesma nota
    /// e começa a próxima com o número seguinte.
    platform::Result<Gravacao> Gravar(bool fixar);
    /// Guarda na memória da última nota a nota atual (ou limpa a memória sem `fixar`).
    void GuardarMemoria(bool fixar);
    /// A dica da conferência do RCPE, ou nada quando confere (ou não se aplica).
    std::optional<QString> ConferirRcpe();
    /// "Localizar próxima diferença entre RCPE e Valor Contábil da NF": da linha
    /// seguinte à atual em diante, uma a uma, até a primeira cuja conferência não
    /// fecha (devolve a dica dela) ou a última linha (nada).
    platform::Result<std::optional<QString>> LocalizarDiferencaRcpe();
    /// "Localizar todas diferenças ...": as linhas da lista, da primeira nota à
    /// última ("NF: " na primeira, "NF Saída: " ou "NF Entrada: " nas seguintes, o
    /// número, " - " e a dica). O livro fica na última linha.
    platform::Result<QStringList> ListarDiferencasRcpe();

    // --- a mesma nota -------------------------------------------------------------
    /// Filtra as linhas da nota atual (data, nota, faixa ou participante, espécie e
    /// série), com os valores como literais do filtro; sem data válida, nenhuma linha.
    platform::Status AtualizarMesmaNota();
    SomasMesmaNota SomarMesmaNota();
    /// A legenda das linhas da mesma nota, da nota da última atualização.
    QString LegendaMesmaNota() const { return m_legenda; }

private:
    platform::db::Dataset &notas() const { return *m_c.notas; }
    /// Procura `cnpj` (já formatado) no cadastro de participantes; true quando achado.
    bool localizarParticipante(const QString &cnpj);
    QString texto(const QString &campo) const;
    Moeda valor(const QString &campo) const;
    void definir(const QString &campo, const QString &valor);
    void definirValor(const QString &campo, Moeda valor);
    QString empresa(const QString &campo) const;
    bool empresaLogica(const QString &campo) const;
    QString preferencia(const QString &campo) const;
    bool localizarCfop(const QString &cfop, platform::db::Dataset *&tabela);
    void definirDataDoDiaMes();

    ConjuntosLancamento m_c;
    QString m_legenda;
};

/// Enquanto existe, cada gravação da nota, pelo caminho que for (o "&Lançamento", o
/// menu Arquivo e as suas teclas, o navegador, andar pelo livro), guarda a memória
/// da última nota, ou a limpa quando `fixar` responde não.
class MemoriaAoGravar {
public:
    MemoriaAoGravar(LancamentoLivro &lancamento, std::function<bool()> fixar);
    ~MemoriaAoGravar();
    MemoriaAoGravar(const MemoriaAoGravar &) = delete;
    MemoriaAoGravar &operator=(const MemoriaAoGravar &) = delete;

private:
    platform::db::Dataset &m_notas;
    std::function<platform::Status(platform::db::Dataset &)> m_anterior;
};

} // namespace fiscal::escrita
