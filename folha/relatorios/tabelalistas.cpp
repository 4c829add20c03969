// A tabela de trabalho das listas por data de referência.
#include "folha/relatorios/tabelalistas.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/fechamento/substituirlinhas.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>

namespace folha::relatorios {

namespace cf = folha::campos;
using platform::Status;

// Rewrites a single work table in the data folder with the rows of one employee list. The table is
// created from the catalogue structure when its file is absent, then opened, and the new rows are
// written inside the callback handed to SubstituirLinhas. The kind of list decides which date
// columns receive a value, and the first step that fails ends the run with its Status.
QString TabelaListasEmpregados() { return QStringLiteral("FERIAQCO.DB"); }

Status GuardarListaEmpregados(platform::db::Session &sessao, const QString &pastaDados, listas::ListaEmpregados lista,
                              const std::vector<listas::LinhaLista> &linhas)
{
    using listas::ListaEmpregados;
    platform::db::TableFile arquivo(QDir(pastaDados).filePath(TabelaListasEmpregados()));
    if (!arquivo.exists()) {
        // The catalogue is asked by literal name, so a change to TabelaListasEmpregados has to be
        // repeated here.
        const common::tabelas::DefTabela *def = folha::tabelas::CarregarEstruturaFolha("FERIAQCO.DB");
        if (!def)
            return platform::makeError(QStringLiteral("Estrutura da tabela das listas desconhecida."),
                                       TabelaListasEmpregados());
        if (Status s = arquivo.create(common::tabelas::DefinicaoTabela(*def)); !s)
            return s;
    }
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(TabelaListasEmpregados());
    if (Status s = t.open(); !s)
        return s;
    // A data própria de cada lista; as férias guardam o período e o prazo.
    const common::tabelas::NomeCampo *campoData = nullptr;
    // campoData stays null for FeriasVencidas, and the write loop takes that null as the signal to
    // store PADE, PAA and PGA instead of a single date.
    switch (lista) {
    case ListaEmpregados::FimContratos:
    case ListaEmpregados::ComunicacaoExpiracao: campoData = &cf::Fim_de_contrato; break;
    case ListaEmpregados::FimAvisoPrevio: campoData = &cf::Fim_de_aviso_previo; break;
    case ListaEmpregados::Aniversariantes: campoData = &cf::Data_de_nascimento; break;
    case ListaEmpregados::FeriasVencidas: break;
    }
    // An invalid date writes nothing, so the field keeps whatever append() gave the new row.
    const auto gravarData = [&t](const QString &campo, const QDate &d) {
        if (d.isValid())
            t.field(campo).setAsDate(shell::VerDataVar(d));
    };
    // Rows go in vector order, one append and one post each. An empty vector appends nothing and
    // the callback still reports success.
    return fechamento::SubstituirLinhas(t, [&]() -> Status {
        for (const listas::LinhaLista &l : linhas) {
            if (Status s = t.append(); !s)
                return s;
            t.field(cf::Codigo_da_empresa).setAsString(l.e.empresa);
            t.field(cf::Razao_Social).setAsString(l.e.razaoSocial);
            t.field(cf::Codigo_do_funcionario).setAsString(l.e.codigo);
            t.field(cf::Nome).setAsString(l.e.nome);
            gravarData(cf::Data_de_admissao, l.e.admissao);
            t.field(cf::Setor).setAsString(l.e.setor);
            t.field(cf::Centro_Custo).setAsString(l.e.centroCusto);
            t.field(cf::Cargo).setAsString(l.e.cargo);
            if (campoData) {
                gravarData(*campoData, l.data);
            } else {
                gravarData(cf::PADE, l.pade);
                gravarData(cf::PAA, l.paa);
                gravarData(cf::PGA, l.pga);
            }
            if (Status s = t.post(); !s)
                return s;
        }
        return {};
    });
}

} // namespace folha::relatorios
