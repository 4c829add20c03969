// Segundo módulo de dados da folha: regras de gravação dos cadastros (funcionários,
// dependentes, sócios, autônomos, pró-labore e serviços, verbas padrão do
// funcionário), das verbas e dos conjuntos padrão, e das tabelas de alíquotas.
#include "folha/dados/tdm2.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/dados/tdm1.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/errors/logfailure.h"

namespace folha::dados {

namespace campos = folha::campos;
using platform::db::DatasetState;

namespace {

platform::db::Field *campoCad(Dataset &ds, const QString &nome)
{
    return ds.findField(nome);
}

QString textoCad(Dataset &ds, const QString &nome)
{
    auto *f = campoCad(ds, nome);
    return f ? f->asString() : QString();
}

void definirCad(Dataset &ds, const QString &nome, const QVariant &valor)
{
    if (auto *f = campoCad(ds, nome))
        f->setValue(valor);
}

Status paraSemMensagem()
{
    return platform::db::abortError();
}

/// O conjunto padrão com código abaixo de 200 é do sistema. Ao gravar, um conjunto sem
/// código conta como 0; um que ficou gravado sem código pode ser corrigido ou apagado.
bool conjuntoDoSistema(Dataset &codPVerb, bool semCodigoConta)
{
    auto *f = codPVerb.findField(campos::CodigoPadronizacaoVerba);
    if (!f)
        return false;
    if (f->isNull() || f->asString().trimmed().isEmpty())
        return semCodigoConta;
    return f->asInteger() < 200;
}

} // namespace

Status TDM2::funcAntesDeGravar(Dataset &ds)
{
    m_dm1.ZerarCampos(ds);
    if (!Verb.isActive())
        platform::logFailure(Verb.open(), u"TDM2: abertura do conjunto padrão");
    if (textoCad(ds, campos::TipoDeficiencia).isEmpty())
        definirCad(ds, campos::TipoDeficiencia, QStringLiteral("0"));
    if (textoCad(ds, campos::NomeCompleto).isEmpty())
        definirCad(ds, campos::NomeCompleto, textoCad(ds, campos::Nome));
    // A folha calcula pelo salário-base: um salário digitado só no contratual vale
    // também como o salário-base inicial, para que o mês não saia com salário zero.
    if (auto *base = campoCad(ds, campos::Salario_Base)) {
        auto *contratual = campoCad(ds, campos::Salario_Contratual);
        if (contratual && base->asCurrency() == platform::text::Currency()
            && contratual->asCurrency() > platform::text::Currency())
            base->setAsCurrency(contratual->asCurrency());
    }
    if (m_janelas.cadastroFuncionarioAberto() && textoCad(ds, campos::Codigo_do_funcionario).trimmed().isEmpty()) {
        m_ui.mensagem(QStringLiteral("   O campo Código do Funcionário deve ter 4 caracteres.   "));
        return paraSemMensagem();
    }
    if (textoCad(ds, campos::Horas_semanais).isEmpty())
        definirCad(ds, campos::Horas_semanais, QStringLiteral("44"));
    if (textoCad(ds, campos::Horas_mensais).isEmpty())
        definirCad(ds, campos::Horas_mensais, QStringLiteral("220"));
    if (textoCad(ds, campos::Horas_diarias).isEmpty())
        definirCad(ds, campos::Horas_diarias, QStringLiteral("8"));
    if (ds.state() == DatasetState::Insert) {
        if (Status s = copiarConjuntoPadrao(); !s)
            return s;
        if (m_janelas.cadastroFuncionarioAberto())
            m_janelas.liberarCodigoFuncionario(false);
    }
    return {};
}

Status TDM2::copiarConjuntoPadrao()
{
    const QString empresa = textoCad(Func, campos::Codigo_da_empresa).trimmed();
    const QString funcionario = textoCad(Func, campos::Codigo_do_funcionario).trimmed();
    // As verbas padrão do funcionário ficam no arquivo da empresa; o código é conferido
    // antes de virar pasta e nome.
    if (Status s = ApontarEmpresa(empresa); !s)
        return s;
    if (Status s = FunV.open(); !s)
        return s;
    // Linhas deixadas por um funcionário apagado com o mesmo código saem antes.
    Table sobras(&m_sessao);
    sobras.setDatabaseName(FunV.databaseName());
    sobras.setTableName(FunV.tableName());
    if (Status s = sobras.open(); !s)
        return s;
    if (Status s = sobras.setFilterCallback([&](Dataset &d) {
            return d.field(campos::Codigo_do_funcionario).asString().trimmed() == funcionario
                   && d.field(campos::Codigo_da_empresa).asString().trimmed() == empresa;
        });
        !s)
        return s;
    if (Status s = sobras.setFiltered(true); !s)
        return s;
    for (Status s = sobras.first(); !sobras.isEmpty(); s = sobras.first()) {
        if (!s)
            return s;
        if (Status apagada = sobras.deleteRecord(); !apagada)
            return apagada;
    }
    sobras.close();
    if (!Verb.isActive())
        return {};
    // O funcionário novo leva as verbas do conjunto 1, seja qual for o conjunto em que
    // a janela de padronização ou a última rescisão deixou `CodPVerb`: lidas numa
    // tabela à parte, sem mover o conjunto atual.
    Table conjunto1(&m_sessao);
    conjunto1.setDatabaseName(Verb.databaseName());
    conjunto1.setTableName(Verb.tableName());
    if (Status s = conjunto1.open(); !s)
        return s;
    if (Status s = conjunto1.setIndexName(Verb.indexName()); !s)
        return s;
    if (Status s = conjunto1.setRange({1}, {1}); !s)
        return s;
    for (Status s = conjunto1.first(); !conjunto1.eof() && !conjunto1.isEmpty(); s = conjunto1.next()) {
        if (!s)
            return s;
        if (Status a = FunV.append(); !a)
            return a;
        definirCad(FunV, campos::Codigo_do_funcionario, funcionario);
        definirCad(FunV, campos::Codigo_da_empresa, empresa);
        definirCad(FunV, campos::Codigo_da_verba, textoCad(conjunto1, campos::Codigo_da_verba));
        definirCad(FunV, campos::Descricao_da_verba, textoCad(conjunto1, campos::Descricao_da_Verba));
        definirCad(FunV, campos::Provento_Desconto, textoCad(conjunto1, campos::Provento_Desconto));
        if (Status p = FunV.post(); !p)
            return p;
    }
    return {};
}

void TDM2::ligarCadastros()
{
    Func.events().beforeOpen = [this](Dataset &ds) {
        return m_atualizacao ? m_atualizacao->VerificarAlteracoesEstrutura(static_cast<Table &>(ds), QStringLiteral("FUNC.DB"))
                             : Status();
    };
    Func.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::Optante_pelo_FGTS, true);
        if (!m_janelas.cadastroFuncionarioAberto())
            return Status();
        definirCad(ds, campos::Codigo_da_empresa, m_dm1.CodigoEmpresa());
        definirCad(ds, campos::Razao_Social, textoCad(m_dm1.Empresas, campos::Razao_Social));
        definirCad(ds, campos::Horas_semanais, QStringLiteral("44"));
        definirCad(ds, campos::Horas_mensais, QStringLiteral("220"));
        definirCad(ds, campos::Horas_diarias, QStringLiteral("8"));
        definirCad(ds, campos::MuncLcalTrbl, textoCad(m_dm1.Empresas, campos::RAIS_Cod_Municipio));
        definirCad(ds, campos::Situacao, QStringLiteral("01"));
        definirCad(ds, campos::Tipo_Salario, QStringLiteral("1"));
        definirCad(ds, campos::Tipo_Pagamento, QStringLiteral("1"));
        definirCad(ds, campos::ParticAdntmtSal, QStringLiteral("S"));
        m_janelas.mostrarPrimeiraPaginaFuncionario();
        m_janelas.liberarCodigoFuncionario(true);
        return Status();
    };
    Func.events().afterEdit = [this](Dataset &ds) {
        if (textoCad(ds, campos::MuncLcalTrbl).isEmpty())
            definirCad(ds, campos::MuncLcalTrbl, textoCad(m_dm1.Empresas, campos::RAIS_Cod_Municipio));
        return Status();
    };
    Func.events().beforePost = [this](Dataset &ds) { return funcAntesDeGravar(ds); };
    const auto travarCodigo = [this](Dataset &) {
        if (m_janelas.cadastroFuncionarioAberto())
            m_janelas.liberarCodigoFuncionario(false);
        return Status();
    };
    Func.events().afterPost = [this, travarCodigo](Dataset &ds) {
        m_dm1.SalvaRede(ds);
        return travarCodigo(ds);
    };
    Func.events().afterCancel = travarCodigo;
    Func.events().afterDelete = [this, travarCodigo](Dataset &ds) {
        m_dm1.EsvaziarBuffer(ds);
        return travarCodigo(ds);
    };
    Func.events().beforeDelete = [this](Dataset &) {
        if (Status s = ApagarDadosFuncionario(); !s) {
            m_ui.erro(QStringLiteral("Não foi possível apagar o funcionário. Nada foi apagado.\r\rMensagem para suporte: ")
                      + s.error().message);
            return Status(platform::db::abortError());
        }
        // Os detalhes mostram o que sobrou (o próprio Func não é relido no meio da exclusão).
        for (Dataset *d : std::initializer_list<Dataset *>{&Dependentes, &FunV, &PontoEletronico, &Paga, &PagF, &PgF2,
                                                           &PagR, &Adiantamento, &PagQ, &Fech, &CFerias, &Rescisao})
            if (d->isActive() && d->state() == DatasetState::Browse)
                platform::logFailure(d->refresh(), u"TDM2: releitura depois da exclusão do funcionário");
        return Status();
    };
    Func.events().afterScroll = [](Dataset &ds) {
        if (ds.isEmpty() || !textoCad(ds, campos::NomeCompleto).isEmpty() || textoCad(ds, campos::Nome).isEmpty())
            return Status();
        const bool entrou = ds.state() == DatasetState::Browse;
        if (entrou)
            if (Status s = ds.edit(); !s)
                return s;
        definirCad(ds, campos::NomeCompleto, textoCad(ds, campos::Nome));
        return entrou ? ds.post() : Status();
    };

    Dependentes.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::Codigo_da_empresa_SemAcento, textoCad(Func, campos::Codigo_da_empresa));
        definirCad(ds, campos::Codigo_do_funcionario_SemAcento, textoCad(Func, campos::Codigo_do_funcionario));
        for (const auto &c : {campos::Situacao, campos::Cota_SF, campos::Cota_IR})
            definirCad(ds, c, true);
        return Status();
    };
    Dependentes.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        auto *cota = campoCad(ds, campos::Cota_SF);
        auto *situacao = campoCad(ds, campos::Situacao);
        auto *nascimento = campoCad(ds, campos::Data_de_Nascimento);
        // A idade conta até o primeiro dia da competência, como a contagem das cotas.
        const QDate competencia = m_ambiente.inicioCompetencia ? m_ambiente.inicioCompetencia() : QDate();
        const QDate referencia = competencia.isValid() ? competencia
                                 : m_ambiente.hoje     ? m_ambiente.hoje()
                                                       : QDate::currentDate();
        if (cota && situacao && nascimento && cota->asBool() && situacao->asBool() && !nascimento->isNull()
            && nascimento->asDate().daysTo(referencia) > 5110) {
            if (!m_ui.simNao(textoCad(ds, campos::Nome) + QStringLiteral("\rEste dependente tem mais de 14 anos. O correto seria\r"
                                                                         "informar False no campo Cota SF (Salário Família).\r\r"
                                                                         "Tem certeza de que deseja calcular Salário Família\r"
                                                                         "para este dependente?")))
                cota->setAsBool(false);
        }
        return Status();
    };

    const auto atualizar = [this](const char *catalogo) {
        return [this, catalogo](Dataset &ds) {
            return m_atualizacao ? m_atualizacao->VerificarAlteracoesEstrutura(static_cast<Table &>(ds),
                                                                                QString::fromLatin1(catalogo))
                                 : Status();
        };
    };
    Socios.events().beforeOpen = atualizar("SOCIOS.DB");
    Autonomos.events().beforeOpen = atualizar("AUTON.DB");
    ProLabore.events().beforeOpen = atualizar("FOLHPROL.DB");
    ServAuton.events().beforeOpen = atualizar("FOLHSERV.DB");
    CRPIRRF.events().beforeOpen = atualizar("CRPIRRF.DB");
    ContrCede.events().beforeOpen = atualizar("CTRCED.DB");
    Rescisao.events().beforeOpen = atualizar("RESC.DB");
    CFerias.events().beforeOpen = atualizar("FERI.DB");
    PagF.events().beforeOpen = atualizar("PAGF.DB");
    PgF2.events().beforeOpen = atualizar("PGF2.DB");
    Aloc.events().beforeOpen = atualizar("ALOC.DB");
    Verbas.events().beforeOpen = atualizar("VERBAS.DB");
    TabIRRF.events().beforeOpen = atualizar("IRRF.DB");

    Socios.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::Codigo_da_empresa, m_dm1.CodigoEmpresa());
        definirCad(ds, campos::Calc_SobreNumSal, false);
        definirCad(ds, campos::CalcFgts, false);
        return Status();
    };
    Socios.events().beforePost = [this](Dataset &ds) {
        if (textoCad(ds, campos::Nome_Socio).size() < 3) {
            m_ui.erro(QStringLiteral("O nome do titular ou sócio não\r foi preenchido corretamente. "));
            return paraSemMensagem();
        }
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    Autonomos.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::Codigo_da_empresa, m_dm1.CodigoEmpresa());
        definirCad(ds, campos::CalcFgts, false);
        return Status();
    };
    Autonomos.events().beforePost = [this](Dataset &ds) {
        if (textoCad(ds, campos::Nome_do_Autonomo).size() < 3) {
            m_ui.erro(QStringLiteral("O nome do autonômo não foi\r preenchido corretamente. "));
            return paraSemMensagem();
        }
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    for (Table *t : {&ProLabore, &ServAuton}) {
        t->events().afterInsert = [this](Dataset &ds) {
            m_dm1.ZerarCampos(ds);
            definirCad(ds, campos::Codigo_da_empresa_SemAcento, m_dm1.CodigoEmpresa());
            return Status();
        };
        t->events().beforePost = [this](Dataset &ds) {
            m_dm1.ZerarCampos(ds);
            return Status();
        };
    }

    FunV.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::Codigo_da_empresa, m_dm1.CodigoEmpresa());
        definirCad(ds, campos::Codigo_do_funcionario, textoCad(Func, campos::Codigo_do_funcionario));
        return Status();
    };
    FunV.events().beforePost = [this](Dataset &ds) {
        if (textoCad(ds, campos::Codigo_da_verba).trimmed().isEmpty()) {
            platform::logFailure(ds.cancel(), u"TDM2: verba padrão sem código descartada");
            return paraSemMensagem();
        }
        m_dm1.ZerarCampos(ds);
        return Status();
    };
}

void TDM2::ligarVerbasEAliquotas()
{
    Verbas.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::Percentual_Informacoes, QStringLiteral("000,00"));
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    Verbas.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        if (textoCad(ds, campos::Percentual_Informacoes).isEmpty())
            definirCad(ds, campos::Percentual_Informacoes, QStringLiteral("0"));
        return Status();
    };
    Verbas.events().beforeDelete = [this](Dataset &ds) {
        if (auto *f = campoCad(ds, campos::Nao_pode_ser_excluida); f && f->asBool()) {
            m_ui.mensagem(QStringLiteral("  Esta verba faz parte do sistema.  \r     Não é possível excluí-la.      "));
            return paraSemMensagem();
        }
        return Status();
    };
    CodVerba.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        return Status();
    };
    const auto conjuntoDoSistemaRecusado = [this](Dataset &ds, bool semCodigoConta) {
        if (conjuntoDoSistema(ds, semCodigoConta)) {
            m_ui.mensagem(QStringLiteral("Os códigos até 199 são mantidos pelo sistema."));
            return paraSemMensagem();
        }
        return Status();
    };
    CodPVerb.events().beforeEdit = [conjuntoDoSistemaRecusado](Dataset &ds) {
        return conjuntoDoSistemaRecusado(ds, false);
    };
    CodPVerb.events().beforePost = [conjuntoDoSistemaRecusado](Dataset &ds) {
        return conjuntoDoSistemaRecusado(ds, true);
    };
    CodPVerb.events().beforeDelete = [this, conjuntoDoSistemaRecusado](Dataset &ds) {
        if (Status s = conjuntoDoSistemaRecusado(ds, false); !s)
            return s;
        // As verbas do conjunto saem com ele, numa transação.
        Status s;
        while (Verb.isActive() && !Verb.isEmpty() && s)
            s = Verb.deleteRecord();
        return s;
    };
    const auto reler = [this](Dataset &ds) {
        m_dm1.SalvaRede(ds);
        return Status();
    };
    for (Table *t : {&CodPVerb, &Verb}) {
        t->events().afterPost = reler;
        t->events().afterDelete = reler;
    }
    const auto gravarConjuntoAntes = [this](Dataset &) {
        return CodPVerb.isEditing() ? CodPVerb.post() : Status();
    };
    Verb.events().beforeInsert = gravarConjuntoAntes;
    Verb.events().beforeEdit = gravarConjuntoAntes;
    Verb.events().afterInsert = [this](Dataset &ds) {
        definirCad(ds, campos::CodigoPadronizacaoVerba, CodPVerb.field(campos::CodigoPadronizacaoVerba).value());
        return Status();
    };
    Verb.events().beforePost = [](Dataset &ds) {
        if (textoCad(ds, campos::Codigo_da_verba).trimmed().isEmpty()) {
            platform::logFailure(ds.cancel(), u"TDM2: verba do conjunto sem código descartada");
            return paraSemMensagem();
        }
        return Status();
    };

    // Tabelas de alíquotas: competência conferida e o primeiro dia do mês dela.
    TabINSS.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        for (const auto &c : {campos::Percentual1, campos::Percentual2, campos::Percentual3, campos::Percentual4})
            if (m_ambiente.PercVerdadeiro && !m_ambiente.PercVerdadeiro(textoCad(ds, c)))
                return paraSemMensagem();
        return conferirCompetencia(ds, campos::Competencia);
    };
    for (Table *t : {&TabIRRF, &TabSalFam, &TabSalMin})
        t->events().beforePost = [this](Dataset &ds) {
            m_dm1.ZerarCampos(ds);
            return conferirCompetencia(ds, campos::Competencia);
        };
    ClasseINSS.events().beforePost = [this](Dataset &ds) {
        m_dm1.ZerarCampos(ds);
        return conferirCompetencia(ds, campos::Competencia_SemAcento);
    };
}

Status TDM2::conferirCompetencia(Dataset &ds, const QString &campo)
{
    const QString competencia = textoCad(ds, campo);
    if (m_ambiente.VerComp && !m_ambiente.VerComp(competencia))
        return paraSemMensagem();
    // "01/" + "MM/AA": o ano de dois algarismos vai para 1950..2050.
    const QDate data = QDate::fromString(QStringLiteral("01/") + competencia, QStringLiteral("dd/MM/yy"));
    QDate dentro = data;
    if (data.isValid() && data.year() < 1950)
        dentro = data.addYears(100);
    const QString destino = ds.findField(campos::C1o_dia_do_mes) ? QString(campos::C1o_dia_do_mes)
                                                                   : QString(campos::Data);
    if (auto *f = campoCad(ds, destino))
        f->setAsDate(dentro);
    return {};
}

} // namespace folha::dados
