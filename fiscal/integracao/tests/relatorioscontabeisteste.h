// Os relatórios contábeis pela janela principal: o programa numa raiz nova com a
// empresa 0007 cadastrada pelo menu, as tabelas contábeis dela criadas pelo catálogo
// no exercício e as páginas de cada relatório guardadas como texto, linha a linha.
#pragma once

#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

namespace fiscal::testes {

class RelatoriosContabeisTeste : public ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        cadastrarEmpresaPeloMenu("0007", "SETE CONTABIL LTDA");
        integracao::DefinirDestinoDosBalancos([this](platform::report::Document d) {
            paginas.clear();
            for (const auto &p : d.pages)
                for (const QString &l : platform::report::pageTextLines(p))
                    paginas << l.simplified();
        });
        ano = estado.ExercicioAtual.toInt();
    }
    void TearDown() override
    {
        integracao::DefinirDestinoDosBalancos({});
        ProgramaFiscalTeste::TearDown();
    }

    /// Abre `t` sobre a tabela `catalogo` ("CONT.DB") da empresa no exercício, criando-a.
    void abrir(platform::db::Table &t, const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr);
        const QString nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0007"));
        const QString pasta = *platform::settings::Paths::nativePath(estado.PastaExercicio);
        ASSERT_TRUE(QDir().mkpath(pasta)) << pasta.toStdString();
        const platform::db::TableFile arquivo(pasta, nome);
        if (!arquivo.exists())
            ASSERT_TRUE(arquivo.create(tabelas::DefinicaoTabela(*def)).ok());
        t.setDatabaseName(pasta);
        t.setTableName(nome);
        ASSERT_TRUE(t.open().ok()) << t.lastError().text().toStdString() << " " << estado.PastaExercicio.toStdString();
    }

    /// Escolhe a empresa e responde ao diálogo dos dados de impressão (folha inicial 3).
    void responderDialogo(const QString &inicial, const QString &final, const QString &mes = {})
    {
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
        whenModalShows<janelas::TDadosImpressao>([inicial, final, mes](janelas::TDadosImpressao *d) {
            if (!mes.isEmpty())
                d->Mes()->setText(mes);
            d->DataInicial()->setText(inicial);
            d->DataFinal()->setText(final);
            d->FolhaInicial()->setValue(3);
            d->ButtonOK()->click();
        });
    }
    QString texto() const { return paginas.join(u'\n'); }
    QString data(int dia, int mes) const { return QDate(ano, mes, dia).toString(QStringLiteral("dd/MM/yyyy")); }

    int ano = 0;
    QStringList paginas;
};

} // namespace fiscal::testes
