// Segundo módulo de dados da folha: regras de gravação das linhas de itens das
// folhas, dos intervalos da folha semanal, das férias e rescisões, dos documentos da
// empresa, dos lotes e lançamentos da integração contábil e dos menus do usuário.
#include "folha/dados/tdm2.h"

#include "common/tabelas/camposfolha.h"
#include "folha/calculo/numeroscalculo.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/dados/tdm1.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/logfailure.h"
#include "platform/plain/currency.h"

#include <QFileInfo>

namespace folha::dados {

namespace campos = folha::campos;
using platform::db::DatasetState;
using platform::text::Currency;

namespace {

platform::db::Field *campoMov(Dataset &ds, const QString &nome)
{
    return ds.findField(nome);
}

QString textoMov(Dataset &ds, const QString &nome)
{
    auto *f = campoMov(ds, nome);
    return f ? f->asString() : QString();
}

void definirMov(Dataset &ds, const QString &nome, const QVariant &valor)
{
    if (auto *f = campoMov(ds, nome))
        f->setValue(valor);
}

Status paraMov()
{
    return platform::db::abortError();
}

/// "MM/AA" de uma data: mês e ano de dois algarismos.
QString competenciaDaData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("MM/yy")) : QStringLiteral("/");
}

/// A regra comum das linhas de itens: zeros, "0" na referência vazia e, quando
/// pedido, valor e base em dois decimais.
void acertarItem(TDM1 &dm1, Dataset &ds, bool arredondar)
{
    dm1.ZerarCampos(ds);
    if (auto *f = campoMov(ds, campos::Referencia); f && f->asString().isEmpty())
        f->setAsString(QStringLiteral("0"));
    if (!arredondar)
        return;
    for (const auto &c : {campos::Valor, campos::Base_de_Calculo})
        if (auto *f = campoMov(ds, c); f && !f->isNull())
            f->setAsCurrency(calculo::ArredondarGravacao(f->asCurrency()));
}

} // namespace

void TDM2::ligarItens()
{
    // Linhas novas de itens: o funcionário atual e a competência da janela de folha aberta.
    const auto novaLinha = [this](JanelaFolha janela) {
        return [this, janela](Dataset &ds) {
            definirMov(ds, campos::Codigo_do_funcionario_SemAcento, textoMov(Func, campos::Codigo_do_funcionario));
            definirMov(ds, campos::Competencia_SemAcento, m_janelas.competenciaDaJanela(janela));
            return Status();
        };
    };
    Paga.events().afterInsert = [this, novaLinha](Dataset &ds) {
        // O arquivo para onde o manipulador aponta diz de que folha é a linha.
        const QString prefixo = QFileInfo(Paga.tableName()).fileName().left(4);
        if (prefixo == QStringLiteral("Paga"))
            return novaLinha(JanelaFolha::Mensal)(ds);
        if (prefixo == QStringLiteral("PagD"))
            return novaLinha(JanelaFolha::DecimoTerceiro1)(ds);
        if (prefixo == QStringLiteral("PgD2"))
            return novaLinha(JanelaFolha::DecimoTerceiro2)(ds);
        return Status();
    };
    PagF.events().afterInsert = novaLinha(JanelaFolha::Ferias);
    PgF2.events().afterInsert = novaLinha(JanelaFolha::Ferias);
    PagF2.events().afterInsert = novaLinha(JanelaFolha::FeriasSeguinte);
    PagR.events().afterInsert = novaLinha(JanelaFolha::Rescisao);
    PagQ.events().afterInsert = [this, novaLinha](Dataset &ds) {
        if (Status s = novaLinha(JanelaFolha::Semanal)(ds); !s)
            return s;
        definirMov(ds, campos::DiaInic, textoMov(PagC, campos::DiaInic));
        definirMov(ds, campos::DiaFinl, textoMov(PagC, campos::DiaFinl));
        return Status();
    };
    PagC.events().afterInsert = [this](Dataset &ds) {
        definirMov(ds, campos::Competencia_SemAcento, m_janelas.competenciaDaJanela(JanelaFolha::Semanal));
        return Status();
    };

    const auto itemArredondado = [this](Dataset &ds) {
        acertarItem(m_dm1, ds, true);
        return Status();
    };
    for (Table *t : {&Paga, &PagF, &PagF2, &PgF2, &PagR, &PagQ})
        t->events().beforePost = itemArredondado;
    PgR.events().beforePost = [this](Dataset &ds) {
        acertarItem(m_dm1, ds, false);
        return Status();
    };
    Adiantamento.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        for (const auto &c : {campos::Valor, campos::Base_de_Calculo})
            if (auto *f = campoMov(ds, c); f && !f->isNull())
                f->setAsCurrency(calculo::ArredondarGravacao(f->asCurrency()));
        return Status();
    };
    const auto soZerar = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    for (Table *t : {&Pg, &FechPG, &PgF, &FechPGF, &FechPGR, &Fech, &PagC, &Toma, &Aloc})
        t->events().beforePost = soZerar;
    Fech.events().afterInsert = soZerar;
    Aloc.events().afterInsert = soZerar;

    PagQ.events().beforeInsert = [this](Dataset &) {
        if (!PagC.isActive() || PagC.isEmpty()) {
            m_ui.informar(QStringLiteral("Primeiramente, informe o intervalo de dias."));
            return paraMov();
        }
        return Status();
    };
    PagC.events().beforeDelete = [this](Dataset &) {
        // Os itens do intervalo que sai, de cada funcionário.
        for (Status s = Func.first(); s && !Func.eof(); s = Func.next())
            while (PagQ.isActive() && !PagQ.isEmpty())
                if (Status apagada = PagQ.deleteRecord(); !apagada)
                    return apagada;
        return Status();
    };

    // Férias e rescisão.
    CFerias.events().afterInsert = [this](Dataset &ds) {
        definirMov(ds, campos::Codigo_do_Funcionario, textoMov(Func, campos::Codigo_do_funcionario));
        if (m_ambiente.SalarioBaseUltimo)
            definirMov(ds, campos::Maior_Remuneracao, m_ambiente.SalarioBaseUltimo().toDouble());
        definirMov(ds, campos::Numero_de_Faltas, 0);
        return Status();
    };
    CFerias.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        auto *de = campoMov(ds, campos::PGDE);
        auto *a = campoMov(ds, campos::PGA);
        if (!de || !a || de->isNull() || a->isNull()) {
            m_ui.mensagem(QStringLiteral("Períodos não informados corretamente."));
            return paraMov();
        }
        definirMov(ds, campos::Quantidade_de_Dias, de->asDate().daysTo(a->asDate()));
        return Status();
    };
    CFerias.events().beforeDelete = [this](Dataset &ds) {
        // As verbas das férias da competência (as que a folha de férias lança) e as do
        // rateio entre os meses.
        return apagarItensDoRegistro({&PgF2, &FechPGF}, ds, campos::Codigo_do_Funcionario);
    };
    Rescisao.events().afterInsert = [this](Dataset &ds) {
        definirMov(ds, campos::Codigo_do_Funcionario, textoMov(Func, campos::Codigo_do_funcionario));
        // A maior remuneração proposta é a do salário que vale na demissão (ou no fim do
        // aviso): um reajuste gravado depois dela não entra.
        if (const auto proposta = maiorRemuneracaoProposta(desligamentoDoCadastro()))
            definirMov(ds, campos::Maior_Remuneracao, *proposta);
        definirMov(ds, campos::Faltas_p_Ferias_Vencidas, 0);
        definirMov(ds, campos::Faltas_p_Ferias_Proporc, 0);
        if (auto *f = campoMov(Func, campos::Data_inicial_Aviso_Previo))
            definirMov(ds, campos::Data_do_Aviso_Previo, f->value());
        if (auto *f = campoMov(Func, campos::Data_final_Aviso_Previo))
            definirMov(ds, campos::Data_do_Afastamento, f->value());
        return Status();
    };
    Rescisao.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        auto *aviso = campoMov(ds, campos::Data_do_Aviso_Previo);
        if (!aviso || aviso->isNull()) {
            m_ui.mensagem(QStringLiteral("Períodos não informados corretamente. Se o aviso\r"
                                         "for indenizado, colocar data igual a do afastamento"));
            return paraMov();
        }
        if (textoMov(ds, campos::Competencia_SemAcento).isEmpty())
            definirMov(ds, campos::Competencia_SemAcento, competenciaDaData(aviso->asDate()));
        return Status();
    };
    Rescisao.events().beforeDelete = [this](Dataset &ds) {
        return apagarItensDoRegistro({&FechPGR}, ds, campos::Codigo_do_Funcionario);
    };
}

std::optional<double> TDM2::maiorRemuneracaoProposta(const QDate &desligamento) const
{
    if (desligamento.isValid() && m_ambiente.SalarioBaseNaData)
        return m_ambiente.SalarioBaseNaData(desligamento).toDouble();
    if (m_ambiente.SalarioBaseUltimo)
        return m_ambiente.SalarioBaseUltimo().toDouble();
    return std::nullopt;
}

QDate TDM2::desligamentoDoCadastro()
{
    for (const QString &c : {QString(campos::Data_de_demissao), QString(campos::Data_final_Aviso_Previo)})
        if (auto *f = campoMov(Func, c); f && !f->isNull() && f->asDate().isValid())
            return f->asDate();
    return {};
}

void TDM2::ProporMaiorRemuneracaoPeloAfastamento()
{
    if (Rescisao.state() != DatasetState::Insert)
        return;
    auto *afastamento = campoMov(Rescisao, campos::Data_do_Afastamento);
    auto *maior = campoMov(Rescisao, campos::Maior_Remuneracao);
    if (!afastamento || !maior || afastamento->isNull() || !afastamento->asDate().isValid())
        return;
    const auto proposta = maiorRemuneracaoProposta(desligamentoDoCadastro());
    if (!proposta || maior->asFloat() != *proposta)
        return;  // o usuário já informou a sua
    if (const auto naData = maiorRemuneracaoProposta(afastamento->asDate()))
        maior->setAsFloat(*naData);
}

Status TDM2::apagarItensDoRegistro(std::initializer_list<Table *> tabelasItens, Dataset &registro,
                                   const QString &campoFuncionario)
{
    if (!m_ui.simCancelar(QStringLiteral("Tem certeza de que deseja apagar estes dados ?")))
        return paraMov();
    const QString competencia = textoMov(registro, campos::Competencia_SemAcento);
    const QString funcionario = textoMov(registro, campoFuncionario);
    // Cada tabela de itens aberta pela janela, lida inteira (sem o filtro nem o mestre
    // da janela) e numa transação só: os itens saem todos ou nenhum.
    std::vector<std::unique_ptr<Table>> arquivos;
    platform::db::TransactionGroup grupo;
    for (Table *itens : tabelasItens) {
        if (!itens->isActive())
            continue;
        auto t = std::make_unique<Table>(&itens->session());
        t->setDatabaseName(itens->databaseName());
        t->setTableName(itens->tableName());
        if (Status s = t->open(); !s)
            return s;
        if (Status s = grupo.add(t->connection()); !s)
            return s;
        // Só os itens daquela competência e daquele funcionário.
        Status s = t->first();
        while (s && !t->eof() && !t->isEmpty()) {
            if (textoMov(*t, campos::Competencia_SemAcento) == competencia
                && textoMov(*t, campos::Codigo_do_funcionario_SemAcento) == funcionario)
                s = t->deleteRecord();
            else
                s = t->next();
        }
        if (!s)
            return s;
        arquivos.push_back(std::move(t));
    }
    if (Status s = grupo.commit(); !s)
        return s;
    for (Table *itens : tabelasItens)
        if (itens->isActive() && !itens->isEditing())
            platform::logFailure(itens->refresh(), u"Itens apagados com o registro");
    return {};
}

void LigarRegrasPsac(Dataset &psac)
{
    psac.events().afterOpen = [](Dataset &ds) {
        // A data de dois algarismos fica entre 1950 e 2050, como nas outras tabelas.
        if (auto *f = ds.findField(campos::Data))
            f->setOnChange(&VerData);
        // Datas guardadas no primeiro dia de um mês vão para o último dia dele.
        for (Status s = ds.first(); s && !ds.eof(); s = ds.next()) {
            auto *f = campoMov(ds, campos::Data);
            if (!f || f->isNull() || f->asDate().day() != 1)
                continue;
            const QDate d = f->asDate();
            if (Status e = ds.edit(); !e)
                return e;
            f->setAsDate(QDate(d.year(), d.month(), d.daysInMonth()));
            if (Status p = ds.post(); !p)
                return p;
        }
        return ds.first();
    };
    psac.events().afterInsert = [](Dataset &ds) {
        auto *f = campoMov(ds, campos::Data);
        definirMov(ds, campos::Competencia_SemAcento, competenciaDaData(f ? f->asDate() : QDate()));
        return Status();
    };
    // Os valores deixados em branco são gravados como zero.
    psac.events().beforePost = [](Dataset &ds) {
        ZerarCampos(ds);
        return Status();
    };
}

void TDM2::ligarDocumentos()
{
    LigarRegrasPsac(PSAC);
    PontoEletronico.events().afterInsert = [this](Dataset &ds) {
        definirMov(ds, campos::CodigoEmpresa, textoMov(Func, campos::Codigo_da_empresa));
        definirMov(ds, campos::CodigoFuncionario, textoMov(Func, campos::Codigo_do_funcionario));
        return Status();
    };
    PontoEletronico.events().beforePost = [this](Dataset &ds) {
        const QString evento = textoMov(ds, campos::CodigoEventoVerba);
        if (!evento.isEmpty() && Verbas.isActive()) {
            auto achou = Verbas.locate(campos::Codigo_SemAcento, {evento});
            if (achou && *achou)
                definirMov(ds, campos::Observacoes_SemAcento, textoMov(Verbas, campos::Descricao));
        }
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    Retencao11.events().beforePost = [this](Dataset &ds) {
        // Sem a data da nota a linha não cairia em mês nenhum: nenhum demonstrativo nem
        // GPS a mostraria. A nota só é gravada com a data.
        auto *f = campoMov(ds, campos::DataEmissaoNF);
        if (!f || f->isNull() || !f->asDate().isValid()) {
            m_ui.mensagem(TextoDataNotaObrigatoria());
            return paraMov();
        }
        m_dm1.ZerarCampos(ds);
        definirMov(ds, campos::Competencia_SemAcento, f->asDate().toString(QStringLiteral("MM/yyyy")));
        return Status();
    };
    Retencao11.events().afterPost = [this](Dataset &ds) {
        // Uma retenção sem empresa não fica na tabela.
        if (textoMov(ds, campos::CodigoEmpresa).trimmed().isEmpty())
            if (Status s = ds.deleteRecord(); !s)
                return s;
        m_dm1.EsvaziarBuffer(ds);
        return Status();
    };
    ContrCede.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        const QString cnpj = textoMov(ds, campos::CnpjCei);
        if (cnpj.size() < 14)
            definirMov(ds, campos::CnpjCei, cnpj.rightJustified(14, QLatin1Char('0')));
        return Status();
    };
    SefipAdic.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        if (ds.state() == DatasetState::Insert) {
            definirMov(ds, campos::CodigoEmpresa, m_dm1.CodigoEmpresa());
            definirMov(ds, campos::RazaoSocial, textoMov(m_dm1.Empresas, campos::Razao_Social));
        }
        const QString competencia = textoMov(ds, campos::Competencia_SemAcento);
        bool numero = false;
        const int mes = competencia.left(2).toInt(&numero);
        if (!numero || mes < 1 || mes > 12) {
            m_ui.mensagem(QStringLiteral("Competência Inválida."));
            return paraMov();
        }
        if (m_ambiente.VerComp && !m_ambiente.VerComp(competencia))
            return paraMov();
        return Status();
    };
    CRPIRRF.events().afterInsert = [this](Dataset &ds) {
        definirMov(ds, campos::CodgEmpresa, m_dm1.CodigoEmpresa());
        return Status();
    };
    Toma.events().afterInsert = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        definirMov(ds, campos::ExportarRegistro21, QStringLiteral("N"));
        return Status();
    };
    Toma.events().beforeDelete = [this](Dataset &) {
        Status s;
        while (s && Aloc.isActive() && !Aloc.isEmpty())
            s = Aloc.deleteRecord();
        return s;
    };
    const auto reler = [this](Dataset &ds) {
        m_dm1.EsvaziarBuffer(ds);
        return Status();
    };
    Toma.events().afterPost = reler;
    Aloc.events().afterPost = reler;
}

void TDM2::ligarIntegracao()
{
    LotD.events().afterInsert = [this](Dataset &ds) {
        // O maior código de relatório gerencial dos lotes, mais um.
        qint64 maior = 0;
        Table lotes(&m_sessao);
        lotes.setDatabaseName(LotD.databaseName());
        lotes.setTableName(LotD.tableName());
        if (lotes.open())
            for (Status s = lotes.first(); s && !lotes.eof(); s = lotes.next())
                maior = std::max(maior, lotes.field(campos::CodigoRelatorioGerencial).asInteger());
        definirMov(ds, campos::CodigoRelatorioGerencial, maior + 1);
        return Status();
    };
    LotD.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        const Currency debitos = ds.field(campos::TotalDebitos).asCurrency();
        const Currency creditos = ds.field(campos::TotalCreditos).asCurrency();
        definirMov(ds, campos::Situacao_SemAcento,
                   debitos != creditos ? QStringLiteral("INCORRETO") : QStringLiteral("CORRETO"));
        definirMov(ds, campos::Formula, FormulaDoLancamento());
        return Status();
    };
    Diario.events().afterInsert = [this](Dataset &ds) {
        if (auto *f = campoMov(LotD, campos::Data))
            definirMov(ds, campos::Data, f->value());
        definirMov(ds, campos::Lote, LotD.field(campos::Lote).value());
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    Diario.events().beforePost = [this](Dataset &ds) {
        const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
        definirMov(ds, campos::DataLancto, agora.date());
        definirMov(ds, campos::HoraLancto, agora.time());
        if (textoMov(ds, campos::DebCred) != QStringLiteral("D"))
            definirMov(ds, campos::ValorDeb, 0);
        else
            definirMov(ds, campos::ValorCred, 0);
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    Diario.events().afterPost = [this](Dataset &) { return SomarTotalLotD(); };

    // Livro caixa do programa fiscal: a linha é de saída quando tem valor de saída;
    // as contas do diário vazias ficam "0000".
    Caixa.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        auto *saida = campoMov(ds, campos::Saida);
        const bool ehSaida = saida && !saida->isNull() && saida->asCurrency() != Currency();
        definirMov(ds, campos::Entrada_Saida, ehSaida ? QStringLiteral("S") : QStringLiteral("E"));
        for (const auto &c : {campos::Diario_Conta_Debitada, campos::Diario_Conta_Creditada})
            if (auto *f = campoMov(ds, c); f && f->asString().isEmpty())
                f->setAsString(QStringLiteral("0000"));
        return Status();
    };

    TbMenuUsr1.events().afterInsert = [](Dataset &ds) {
        definirMov(ds, campos::ExecutaPesqEmpr, QStringLiteral("N"));
        definirMov(ds, campos::ExecutaPesqFunc, QStringLiteral("N"));
        definirMov(ds, campos::OrdemMenu, ds.recordCount());
        return Status();
    };
    const auto menuPrincipalEmEdicao = [this](Dataset &) {
        if (TbMenuUsr1.isEditing()) {
            m_ui.informar(QStringLiteral("O registro do menu principal está em edição!"));
            return paraMov();
        }
        return Status();
    };
    TbMenuUsr2.events().beforeInsert = menuPrincipalEmEdicao;
    TbMenuUsr2.events().beforeEdit = menuPrincipalEmEdicao;
    TbMenuUsr2.events().afterInsert = [this](Dataset &ds) {
        definirMov(ds, campos::IDMenuUsr1, TbMenuUsr1.field(campos::UsoVorn).value());
        definirMov(ds, campos::OrdemMenu, ds.recordCount());
        definirMov(ds, campos::ExecutaPesqEmpr, QStringLiteral("S"));
        definirMov(ds, campos::ExecutaPesqFunc, QStringLiteral("S"));
        return Status();
    };

    // Datas de dois algarismos ficam entre 1950 e 2050: o evento de mudança dos campos
    // de data, ligado quando a tabela abre (os campos nascem na abertura).
    const std::pair<Table *, std::vector<QString>> datas[] = {
        {&Func,
         {campos::Data_de_admissao, campos::Fim_de_contrato_a_prazo, campos::Data_inicial_Aviso_Previo,
          campos::Data_final_Aviso_Previo, campos::Ultimo_exame_realizado, campos::Data_da_opcao,
          campos::Data_de_demissao}},
        {&Socios, {campos::Data_p_pagto_do_socio}},
        {&Autonomos, {campos::Data_p_pagto_do_autonomo}},
        {&ProLabore, {campos::Data}},
        {&ServAuton, {campos::Data}},
        {&TabINSS, {campos::C1o_dia_do_mes}},
        {&TabIRRF, {campos::C1o_dia_do_mes}},
        {&TabSalFam, {campos::C1o_dia_do_mes}},
        {&TabSalMin, {campos::C1o_dia_do_mes}},
        {&ClasseINSS, {campos::Data}},
        {&CFerias, {campos::PADE, campos::PAA, campos::PGDE, campos::PGA}},
        {&Rescisao, {campos::Data_do_Aviso_Previo, campos::Data_do_Afastamento}},
        {&Retencao11, {campos::DataEmissaoNF}},
        {&SefipAdic, {campos::DataCompetencia}},
        {&Diario, {campos::Data}},
        {&Caixa, {campos::Data}},
    };
    for (const auto &[tabela, lista] : datas) {
        const auto nomes = lista;  // uma variável comum: o lambda abaixo a captura
        auto anterior = tabela->events().afterOpen;
        tabela->events().afterOpen = [anterior, nomes](Dataset &ds) {
            for (const QString &n : nomes)
                if (auto *f = ds.findField(n))
                    f->setOnChange(&VerData);
            return anterior ? anterior(ds) : Status();
        };
    }
}

Status TDM2::SomarTotalLotD()
{
    if (!LotD.isActive() || LotD.isEmpty())
        return {};
    const auto marca = Diario.bookmark();
    Currency debitos, creditos;
    for (Status s = Diario.first(); s && !Diario.eof() && !Diario.isEmpty(); s = Diario.next()) {
        debitos += Diario.field(campos::ValorDeb).asCurrency();
        creditos += Diario.field(campos::ValorCred).asCurrency();
    }
    if (LotD.state() == DatasetState::Browse)
        if (Status s = LotD.edit(); !s)
            return s;
    LotD.field(campos::TotalDebitos).setAsCurrency(debitos);
    LotD.field(campos::TotalCreditos).setAsCurrency(creditos);
    Status s;
    if (LotD.state() == DatasetState::Edit)
        s = LotD.post();
    if (marca.isValid())
        platform::logFailure(Diario.gotoBookmark(marca), u"TDM2: volta ao lançamento");
    return s;
}

int TDM2::FormulaDoLancamento()
{
    int debitos = 0, creditos = 0;
    for (Status s = Diario.first(); s && !Diario.eof() && !Diario.isEmpty(); s = Diario.next())
        ++(textoMov(Diario, campos::DebCred) == QStringLiteral("D") ? debitos : creditos);
    if (debitos == 0 || creditos == 0)
        return 0;
    if (debitos == 1)
        return creditos == 1 ? 1 : 2;
    return creditos == 1 ? 3 : 4;
}

} // namespace folha::dados
