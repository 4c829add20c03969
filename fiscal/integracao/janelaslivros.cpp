// Os livros fiscais impressos ligados à janela principal.
#include "fiscal/integracao/janelaslivros.h"
#include "fiscal/integracao/escolhaempresa.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/livros/apuracaoipi.h"
#include "fiscal/livros/janelas/dialogolivro.h"
#include "fiscal/livros/janelas/impressaolivro.h"
#include "fiscal/livros/livroservicos.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"

#include <QApplication>
#include <QPointer>

namespace fiscal::integracao {

namespace {

using platform::Status;
using platform::db::Table;

enum class LivroMenu { Entradas, Saidas, Servicos, IPI };

QString campoDaTabela(Table &t, const QString &campo)
{
    return t.isActive() && !t.isEmpty() ? t.field(campo).asString().trimmed() : QString();
}

// As tabelas de uma execução, abertas só para ela sobre os arquivos da empresa no
// exercício e as do sistema na pasta de dados.
struct TabelasDaExecucao {
    explicit TabelasDaExecucao(platform::db::Session *s)
        : entradas(s), saidas(s), icms(s), ipi(s), icmsResumo(s), ipiResumo(s), ufs(s), receitas(s), ripi(s), cipi(s),
          servicos(s), issAliquotas(s), issResumo(s)
    {
    }
    Table entradas, saidas, icms, ipi, icmsResumo, ipiResumo, ufs, receitas, ripi, cipi, servicos, issAliquotas,
        issResumo;

    Status apontar(const tabelas::PastasFiscais &pastas, const QString &codigo)
    {
        const std::pair<Table *, const char *> daEmpresa[] = {{&entradas, "Entr"}, {&saidas, "Said"}, {&icms, "ICMS"},
                                                              {&ipi, "IPI"},       {&receitas, "Rece"}, {&ripi, "RIPI"},
                                                              {&cipi, "CIPI"},     {&servicos, "Serv"}};
        for (const auto &[t, prefixo] : daEmpresa) {
            auto nome = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigo);
            if (!nome)
                return nome.error();
            t->setDatabaseName(pastas.exercicio);
            t->setTableName(*nome);
        }
        const std::pair<Table *, const char *> doSistema[] = {
            {&icmsResumo, "ICMSRESU.DB"}, {&ipiResumo, "IPIRESU.DB"}, {&ufs, "UFICMS.DB"},
            {&issAliquotas, "ISSALIQ.DB"}, {&issResumo, "ISSRESU.DB"}};
        for (const auto &[t, nome] : doSistema) {
            t->setDatabaseName(pastas.dados);
            t->setTableName(QString::fromLatin1(nome));
        }
        return {};
    }
};

struct ComandoLivro {
    const char *janela;
    LivroMenu livro;
    const char16_t *titulo;
    const char16_t *dicaOk;
    const char *tipoRelatorio;
    const char16_t *tituloAndamento;
    const char16_t *textoAndamento;
};

const ComandoLivro kComandosLivros[] = {
    {"TApuraDadosEntradas", LivroMenu::Entradas, u"Impressão do Livro Reg. Entradas", u"Imprime o Livro Reg. de Entradas",
     "LivroEntradas", u"Vorn", u"Impressão do livro de entradas ..."},
    {"TApuraDadosSaidas", LivroMenu::Saidas, u"Impressão do Livro Reg. de Saídas", u"Imprime o Livro Reg. de Saídas",
     "LivroSaidas", u"Vorn", u"Impressão do livro de saídas ..."},
    {"TApuraDadosServicos", LivroMenu::Servicos, u"Impressão do Livro Reg. de Serviços",
     u"Imprime o livro reg. de serviços", "LivroServicos", u"Vorn",
     u"Impressão do livro de prestação de serviços ..."},
    {"TApuraDadosIPI", LivroMenu::IPI, u"Vorn", u"Apura o IPI e imprime o livro", "LivroIpi",
     u"Vorn  -  Escrita Fiscal", u"Apuração do I.P.I. ..."},
};

// A empresa atual (a escolhida no diálogo) serve ao livro? A apuração do IPI pede um
// contribuinte do IPI com a tabela de entradas no exercício; os outros livros servem a
// qualquer empresa. Sem servir, a mensagem já foi mostrada.
bool empresaServeAoLivro(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const ComandoLivro &c,
                         common::Interacao &ui)
{
    if (c.livro != LivroMenu::IPI)
        return true;
    if (!dados.contribuinteIpi()) {
        ui.mostrar(common::Interacao::Tipo::Informacao,
                   QStringLiteral("    Esta firma não é contribuinte do IPI.\r      Verifique o cadastro de "
                                  "empresa.        "));
        return false;
    }
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    auto entradas = tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), codigo);
    // O arquivo achado como a sessão acha as tabelas (sem distinguir maiúsculas do nome).
    Table livro(&dados.dm1().Empresas().session());
    livro.setDatabaseName(dados.pastas().exercicio);
    if (entradas)
        livro.setTableName(*entradas);
    if (!entradas || !livro.exists()) {
        ui.mostrar(common::Interacao::Tipo::Informacao,
                   QStringLiteral("Não existe tabela para a empresa ") + dados.empresaAtual().razaoSocialAtual()
                       + QStringLiteral("\rno exercício de ") + janela->estado().ExercicioAtual
                       + QStringLiteral(". Entre na opção Criar Tabelas do menu\rFerramentas!"));
        return false;
    }
    return true;
}

// Uma execução do livro pela janela de andamento: as tabelas da empresa, o livro e a
// visualização sobre a janela.
Status imprimirLivro(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const ComandoLivro &c,
                     platform::db::Session &sessao, const livros::EmpresaLivro &empresa,
                     const livros::ParametrosLivro &p, livros::FormaIPI forma,
                     livros::janelas::JanelaImpressaoLivro &andamento)
{
    const QString &codigo = empresa.codigo;
    TabelasDaExecucao t(&sessao);
    if (auto s = t.apontar(dados.pastas(), codigo); !s)
        return s;
    andamento.avancar(48);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::report::Document documento;
    Status resultado;
    if (c.livro == LivroMenu::Servicos) {
        auto r = livros::ImprimirLivroServicos({&t.servicos, &t.issAliquotas, &t.issResumo}, empresa, p);
        if (r)
            documento = std::move(r->documento);
        else
            resultado = r.error();
    } else if (c.livro == LivroMenu::IPI) {
        // Os controles do IPI de uma empresa nova ainda não têm as doze linhas de
        // mês: entram antes, como na apuração do ICMS.
        for (const auto &[tabela, operacao] :
             {std::pair{&t.ripi, "CriaCampoRIPI"}, std::pair{&t.cipi, "CriaCampoCIPI"}}) {
            const tabelas::TabelaMensal *mensal = tabelas::TabelaMensalDaOperacao(QString::fromLatin1(operacao));
            if (auto ajuste = tabelas::GarantirDozeMeses(*tabela, *mensal, dados.pastas().exercicio, codigo);
                !ajuste) {
                QApplication::restoreOverrideCursor();
                return ajuste.error();
            }
        }
        auto r = livros::ApurarIPI({&t.entradas, &t.saidas, &t.ipi, &t.ipiResumo, &t.ripi, &t.cipi}, empresa, p,
                                   forma);
        if (r)
            documento = std::move(r->documento);
        else
            resultado = r.error();
    } else {
        const livros::TabelasLivro tl{c.livro == LivroMenu::Entradas ? &t.entradas : &t.saidas,
                                      &t.icms, &t.ipi, &t.icmsResumo, &t.ipiResumo, &t.ufs,
                                      &t.receitas};
        auto r = c.livro == LivroMenu::Entradas ? livros::ImprimirLivroEntradas(tl, empresa, p)
                                                : livros::ImprimirLivroSaidas(tl, empresa, p);
        if (r)
            documento = std::move(r->documento);
        else
            resultado = r.error();
    }
    QApplication::restoreOverrideCursor();
    if (!resultado)
        return resultado;
    andamento.avancar(200);
    if (!janela || documento.pageCount() == 0)
        return {};
    shell::EstadoPrincipal &estado = janela->estado();
    estado.TipoRltrJpg = QString::fromLatin1(c.tipoRelatorio);
    estado.NomeRltrJpg = QString::number(p.mes).rightJustified(2, u'0') + u'-' + janela->estado().ExercicioAtual;
    comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(estado, dados), true, &andamento);
    return {};
}

Status executarLivro(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const ComandoLivro &c)
{
    common::InteracaoJanelas ui(janela.data());
    if (dados.empresaAtual().codigoEmpresaAtual().isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Informacao, QStringLiteral("Primeiramente, cadastre uma empresa."));
        return platform::ui::silentAbort();
    }
    const QString exercicio = janela->estado().ExercicioAtual;
    // A empresa é conferida depois do diálogo, que pode escolher outra.

    livros::janelas::OpcoesDialogoLivro o;
    o.titulo = QString::fromUtf16(c.titulo);
    o.dicaOk = QString::fromUtf16(c.dicaOk);
    o.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
    o.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    o.formaIpi = c.livro == LivroMenu::IPI;
    // A empresa escolhida no diálogo passa a ser a atual, como no seletor da janela principal.
    o.pesquisarEmpresa = [janela, &dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        return std::pair{dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual()};
    };
    livros::janelas::DialogoLivro dialogo(janela, o);

    Table &empresas = dados.dm1().Empresas();
    const QString escritorio = campoDaTabela(dados.dm1().Contador(), fiscal::campos::Razao_Social);

    // O diálogo dos livros volta para outro mês até o usuário cancelar; o da apuração
    // do IPI serve a uma só apuração (ou recusa) e fecha depois dela.
    while (janela && dialogo.exec() == QDialog::Accepted) {
        if (!empresaServeAoLivro(janela, dados, c, ui))
            return {};
        const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
        livros::EmpresaLivro empresa{codigo, dados.empresaAtual().razaoSocialAtual(),
                                     campoDaTabela(empresas, fiscal::campos::Inscricao_Estadual),
                                     campoDaTabela(empresas, fiscal::campos::CGC_MF),
                                     campoDaTabela(empresas, fiscal::campos::Tipo_de_empresa),
                                     campoDaTabela(empresas, fiscal::campos::UF)};
        livros::ParametrosLivro p;
        p.mes = dialogo.mes();
        // Um só ano: o do exercício atual, que dá a pasta das tabelas e o período.
        p.exercicio = exercicio.toInt();
        p.vezavInicial = dialogo.vezavInicial();
        p.nomeEscritorio = escritorio;
        const livros::FormaIPI forma = dialogo.forma();

        // A janela de andamento: "&Iniciar" executa o livro e mostra a visualização
        // sobre ela.
        livros::janelas::OpcoesImpressaoLivro oi;
        oi.titulo = QString::fromUtf16(c.tituloAndamento);
        oi.texto = QString::fromUtf16(c.textoAndamento);
        oi.codigoEmpresa = codigo;
        oi.razaoSocial = empresa.razaoSocial;
        oi.quebraResumo = c.livro == LivroMenu::Entradas;
        oi.fecharAoTerminar = c.livro != LivroMenu::IPI;
        oi.executar = [&](livros::janelas::JanelaImpressaoLivro &andamento) -> Status {
            p.quebrarResumoCFOP = andamento.quebrarResumoCFOP();
            return imprimirLivro(janela, dados, c, empresas.session(), empresa, p, forma, andamento);
        };
        livros::janelas::JanelaImpressaoLivro andamento(janela, std::move(oi));
        andamento.exec();
        // Na apuração do IPI o erro já apareceu com a janela aberta.
        if (c.livro == LivroMenu::IPI)
            return {};
        if (!andamento.resultado())
            return andamento.resultado();
    }
    return {};
}

} // namespace

void RegistrarJanelasLivros(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    for (const ComandoLivro &c : kComandosLivros)
        principal.registrarJanela(QString::fromLatin1(c.janela), [janela, &dados, &c](int, bool) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            return executarLivro(janela, dados, c);
        });
}

} // namespace fiscal::integracao
