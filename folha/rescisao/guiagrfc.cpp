// O cálculo e a gravação da guia de recolhimento rescisório do FGTS.
#include "folha/rescisao/guiagrfc.h"

#include "common/relatorios/paginarelatorio.h"
#include "common/tabelas/camposfolha.h"
#include "folha/rescisao/mediasvariaveis.h"
#include "platform/db/field.h"

namespace folha::rescisao {

namespace cf = folha::campos;

namespace {

QString textoGuia(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

QString dataGuia(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f && !f->isNull() ? f->asDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

int anoMesGuia(const QDate &d) { return d.isValid() ? d.year() * 100 + d.month() : 0; }

/// Valor × alíquota, em centavos.
Moeda produtoGuia(Moeda valor, double aliquota) { return Moeda::fromDouble(valor.toDouble() * aliquota).roundedHalfUp(2); }

const VerbaRescisao *primeiraDaRotina(const std::vector<VerbaRescisao> &verbas, int rotina)
{
    for (const VerbaRescisao &v : verbas)
        if (v.rotina == rotina)
            return &v;
    return nullptr;
}

} // namespace

QString InscricaoGuia(const QString &tipoInscricao, const QString &cgc, const QString &cei)
{
    const QString tipo = tipoInscricao.trimmed();
    if (tipo == QLatin1String("2"))
        return cei;
    return comum::CnpjCpfImpresso(cgc);
}

double AliquotaFgtsGrrf(const QDate &competencia, bool optanteSimples)
{
    const int c = anoMesGuia(competencia);
    return c >= 200110 && c <= 200610 && !optanteSimples ? 0.085 : 0.08;
}

double AliquotaMultaGrrf(const QDate &competencia)
{
    const int c = anoMesGuia(competencia);
    return c >= 200110 && c <= 201403 ? 0.5 : 0.4;
}

GuiaGrfc IdentificacaoGuia(platform::db::Dataset &empresa, platform::db::Dataset &funcionario,
                           platform::db::Dataset &rescisao)
{
    GuiaGrfc g;
    g.razaoSocial = textoGuia(empresa, cf::Razao_Social);
    g.cnpjCei = InscricaoGuia(textoGuia(empresa, cf::TipodeInscricaoResp), textoGuia(empresa, cf::CGC_MF),
                              textoGuia(empresa, cf::CEI_INSS));
    g.pessoaContato = textoGuia(empresa, cf::Pessoa_p_Contato);
    const QString telefone = textoGuia(empresa, cf::Telefone);
    g.dddContato = telefone.mid(0, 3);
    g.telefoneContato = telefone.mid(4, 20);
    const QString complemento = textoGuia(empresa, cf::Complemento);
    g.endereco = textoGuia(empresa, cf::Endereco) + QStringLiteral(", ") + textoGuia(empresa, cf::Numero);
    if (!complemento.isEmpty())
        g.endereco += QStringLiteral(" - ") + complemento;
    g.bairro = textoGuia(empresa, cf::Bairro);
    g.municipio = textoGuia(empresa, cf::Municipio);
    g.uf = textoGuia(empresa, cf::UF);
    g.cep = textoGuia(empresa, cf::Cep);
    g.fpas = textoGuia(empresa, cf::Codigo_FPAS);
    platform::db::Field *simples = empresa.findField(cf::Empresa_optante_Simples);
    g.simples = simples && simples->asBool() ? QStringLiteral("2") : QStringLiteral("1");
    g.cnae = textoGuia(empresa, cf::CNAE7);

    g.nomeFunc = textoGuia(funcionario, cf::Nome);
    g.pis = textoGuia(funcionario, cf::PIS_PASEP);
    g.dtAdmissao = dataGuia(funcionario, cf::Data_de_admissao);
    g.categoria = textoGuia(funcionario, cf::Tipo_FGTS);
    g.dtMovimentacao = dataGuia(rescisao, cf::Data_do_Afastamento);
    g.codMovimentacao = textoGuia(funcionario, cf::CodMovFgts);
    g.dtNascimento = dataGuia(funcionario, cf::Data_de_nascimento);
    g.carteiraTrabalho = textoGuia(funcionario, cf::Carteira_Profissional) + QStringLiteral(" / ")
                         + textoGuia(funcionario, cf::Serie_da_CTPS) + QStringLiteral(" ")
                         + textoGuia(funcionario, cf::UF_da_CTPS) + QStringLiteral(" ");
    g.dtOpcao = dataGuia(funcionario, cf::Data_da_opcao);
    g.localData = g.municipio + QStringLiteral("-") + g.uf + QStringLiteral(", ") + g.dtMovimentacao;
    return g;
}

void CalcularValoresGuia(GuiaGrfc &g, const EntradaValoresGuia &e)
{
    const double fgts = AliquotaFgtsGrrf(e.competencia, e.optanteSimples);
    g.avisoPrevio.clear();
    g.avisoPrevioIndenizado.reset();
    g.rAvisoPrevioIndenizado.reset();
    g.mesRescisao.reset();
    g.rMesRescisao.reset();
    g.mesAnteriorRescisao.reset();
    g.rMesAnteriorRescisao.reset();
    // Aviso prévio: indenizado (rotina 78) ou trabalhado (77).
    if (const VerbaRescisao *v = primeiraDaRotina(e.verbasRescisao, 78)) {
        g.avisoPrevio = QStringLiteral("2");
        g.avisoPrevioIndenizado = v->valor;
        g.rAvisoPrevioIndenizado = produtoGuia(v->valor, fgts);
    } else if (primeiraDaRotina(e.verbasRescisao, 77)) {
        g.avisoPrevio = QStringLiteral("1");
    }
    // O FGTS do mês da rescisão, sem o aviso indenizado.
    if (const VerbaRescisao *v = primeiraDaRotina(e.verbasRescisao, 14)) {
        g.mesRescisao = v->baseCalculo - g.avisoPrevioIndenizado.value_or(Moeda());
        g.rMesRescisao = produtoGuia(*g.mesRescisao, fgts);
    }
    // Afastamento antes do dia 7: o mês anterior entra na guia.
    if (e.dataAfastamento.isValid() && e.dataAfastamento.day() < 7)
        if (const VerbaRescisao *v = primeiraDaRotina(e.verbasMesAnterior, 14)) {
            g.mesAnteriorRescisao = v->baseCalculo;
            g.rMesAnteriorRescisao = v->valor;
        }
    Moeda saldo = e.saldoMulta40;
    for (const auto &r : {g.rMesAnteriorRescisao, g.rMesRescisao, g.rAvisoPrevioIndenizado})
        if (r)
            saldo += *r;
    g.saldoFinsRescisorios = saldo;
    g.rMultaRescisoria = produtoGuia(saldo, AliquotaMultaGrrf(e.competencia));
    Moeda soma;
    for (const auto &r : {g.mesAnteriorRescisao, g.mesRescisao, g.avisoPrevioIndenizado, g.saldoFinsRescisorios})
        if (r)
            soma += *r;
    g.somatorio = soma;
    Moeda total;
    if (g.rMesAnteriorRescisao)
        total += *g.rMesAnteriorRescisao;
    if (g.mesRescisao && g.rMesRescisao)
        total += *g.rMesRescisao;
    if (g.avisoPrevioIndenizado && g.rAvisoPrevioIndenizado)
        total += *g.rAvisoPrevioIndenizado;
    total += *g.rMultaRescisoria;
    g.rTotalRecolher = total;
}

GuiaGrfc LerGuia(platform::db::Dataset &grfc)
{
    GuiaGrfc g;
    if (!grfc.isActive() || grfc.isEmpty())
        return g;
    const auto texto = [&grfc](const QString &campo) { return textoGuia(grfc, campo); };
    const auto moeda = [&grfc](const QString &campo) -> std::optional<Moeda> {
        platform::db::Field *f = grfc.findField(campo);
        if (!f || f->isNull())
            return std::nullopt;
        return f->asCurrency();
    };
    g.razaoSocial = texto(cf::RazaoSocial);
    g.cnpjCei = texto(cf::CnpjCei);
    g.pessoaContato = texto(cf::PessoaContato);
    g.dddContato = texto(cf::DddContato);
    g.telefoneContato = texto(cf::TelefoneContato);
    g.endereco = texto(cf::Endereco_SemAcento);
    g.bairro = texto(cf::Bairro);
    g.municipio = texto(cf::Municipio_SemAcento);
    g.uf = texto(cf::UF);
    g.cep = texto(cf::Cep);
    g.tomadorCnpj = texto(cf::TomadorServicoCnpj);
    g.tomadorRazaoSocial = texto(cf::TomadorServicoRazaoSocial);
    g.fpas = texto(cf::FPAS);
    g.simples = texto(cf::Simples);
    g.cnae = texto(cf::CNAE);
    g.nomeFunc = texto(cf::NomeFunc);
    g.pis = texto(cf::Pis);
    g.dtAdmissao = texto(cf::DtAdmissao);
    g.categoria = texto(cf::Categoria);
    g.dtMovimentacao = texto(cf::DtMovimentacao);
    g.codMovimentacao = texto(cf::CodMovimentacao);
    g.avisoPrevio = texto(cf::AvisoPrevio);
    g.recDissidioAcordo = texto(cf::RecDissidioAcordo);
    g.dtNascimento = texto(cf::DtNascimento);
    g.carteiraTrabalho = texto(cf::CarteiraTrabalho);
    g.dtOpcao = texto(cf::DtOpcao);
    g.mesAnteriorRescisao = moeda(cf::MesAnteriorRescisao);
    g.mesRescisao = moeda(cf::MesRescisao);
    g.avisoPrevioIndenizado = moeda(cf::AvisoPrevioIndenizado);
    g.saldoFinsRescisorios = moeda(cf::SaldoFinsRescisorios);
    g.somatorio = moeda(cf::Somatorio);
    g.rMesAnteriorRescisao = moeda(cf::RMesAnteriorRescisao);
    g.rMesRescisao = moeda(cf::RMesRescisao);
    g.rAvisoPrevioIndenizado = moeda(cf::RAvisoPrevioIndenizado);
    g.rMultaRescisoria = moeda(cf::RMultaRescisoria);
    g.rTotalRecolher = moeda(cf::RTotalRecolher);
    g.localData = texto(cf::LocalData);
    return g;
}

Status GravarGuia(platform::db::Table &grfc, const QString &codigoEmpresa, const QString &codigoFuncionario,
                  const GuiaGrfc &g)
{
    // As guias anteriores do empregado saem: fica uma linha por empregado.
    for (Status s = grfc.first(); s && !grfc.eof();) {
        if (textoGuia(grfc, cf::CodgEmpr) == codigoEmpresa && textoGuia(grfc, cf::CodgFunc) == codigoFuncionario) {
            if (Status d = grfc.deleteRecord(); !d)
                return d;
            continue;
        }
        s = grfc.next();
    }
    if (Status s = grfc.append(); !s)
        return s;
    const auto texto = [&grfc](const QString &campo, const QString &v) { grfc.field(campo).setAsString(v); };
    const auto moeda = [&grfc](const QString &campo, const std::optional<Moeda> &v) {
        if (v)
            grfc.field(campo).setAsCurrency(*v);
        else
            grfc.field(campo).clear();
    };
    texto(cf::CodgEmpr, codigoEmpresa);
    texto(cf::CodgFunc, codigoFuncionario);
    texto(cf::RazaoSocial, g.razaoSocial);
    texto(cf::CnpjCei, g.cnpjCei);
    texto(cf::PessoaContato, g.pessoaContato);
    texto(cf::DddContato, g.dddContato);
    texto(cf::TelefoneContato, g.telefoneContato);
    texto(cf::Endereco_SemAcento, g.endereco);
    texto(cf::Bairro, g.bairro);
    texto(cf::Municipio_SemAcento, g.municipio);
    texto(cf::UF, g.uf);
    texto(cf::Cep, g.cep);
    texto(cf::TomadorServicoCnpj, g.tomadorCnpj);
    texto(cf::TomadorServicoRazaoSocial, g.tomadorRazaoSocial);
    texto(cf::FPAS, g.fpas);
    texto(cf::Simples, g.simples);
    texto(cf::CNAE, g.cnae);
    texto(cf::NomeFunc, g.nomeFunc);
    texto(cf::Pis, g.pis);
    texto(cf::DtAdmissao, g.dtAdmissao);
    texto(cf::Categoria, g.categoria);
    texto(cf::DtMovimentacao, g.dtMovimentacao);
    texto(cf::CodMovimentacao, g.codMovimentacao);
    texto(cf::AvisoPrevio, g.avisoPrevio);
    texto(cf::RecDissidioAcordo, g.recDissidioAcordo);
    texto(cf::DtNascimento, g.dtNascimento);
    texto(cf::CarteiraTrabalho, g.carteiraTrabalho);
    texto(cf::DtOpcao, g.dtOpcao);
    moeda(cf::MesAnteriorRescisao, g.mesAnteriorRescisao);
    moeda(cf::MesRescisao, g.mesRescisao);
    moeda(cf::AvisoPrevioIndenizado, g.avisoPrevioIndenizado);
    moeda(cf::SaldoFinsRescisorios, g.saldoFinsRescisorios);
    moeda(cf::Somatorio, g.somatorio);
    moeda(cf::RMesAnteriorRescisao, g.rMesAnteriorRescisao);
    moeda(cf::RMesRescisao, g.rMesRescisao);
    moeda(cf::RAvisoPrevioIndenizado, g.rAvisoPrevioIndenizado);
    moeda(cf::RMultaRescisoria, g.rMultaRescisoria);
    moeda(cf::RTotalRecolher, g.rTotalRecolher);
    texto(cf::LocalData, g.localData);
    return grfc.post();
}

QString MensagemDemonstracaoGuia()
{
    return QStringLiteral("Atenção, a guia GRRF deve ser gerada e impressa pelo sistema GRRF da CEF.\r"
                          "Você pode exportar os dados do Vorn para a GRRF através do menu Arquivos --> Exportação\r"
                          "O relatório que abrirá em seguida é uma simples demonstração dos valores a serem recolhidos.");
}

QString NomeImagemGuia(const QString &pis, const QString &dtMovimentacao)
{
    QString digitos;
    for (QChar c : pis)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos + u'-' + dtMovimentacao.mid(0, 2) + u'-' + dtMovimentacao.mid(3, 2) + u'-' + dtMovimentacao.mid(6, 4);
}


platform::Result<GuiaGrfc> RecalcularGuia(platform::db::Dataset &empresa, platform::db::Dataset &funcionario,
                                          platform::db::Dataset &rescisao, platform::db::Dataset &pagr,
                                          platform::db::Dataset &paga, const QString &competencia,
                                          platform::db::Table &grfc)
{
    const int anoMes = AnoMesMedia(competencia);
    if (anoMes == 0)
        return platform::makeError(QStringLiteral("Competência inválida: %1").arg(competencia));
    const QDate c(anoMes / 100, anoMes % 100, 1);
    const QDate anterior = c.addMonths(-1);
    const QString competenciaAnterior = anterior.toString(QStringLiteral("MM/yy"));
    const QString codigoFuncionario = textoGuia(funcionario, cf::Codigo_do_funcionario);
    GuiaGrfc g = IdentificacaoGuia(empresa, funcionario, rescisao);
    EntradaValoresGuia e;
    e.competencia = c;
    if (platform::db::Field *f = rescisao.findField(cf::Data_do_Afastamento); f && !f->isNull())
        e.dataAfastamento = f->asDate();
    platform::db::Field *simples = empresa.findField(cf::Empresa_optante_Simples);
    e.optanteSimples = simples && simples->asBool();
    if (platform::db::Field *f = rescisao.findField(cf::Saldo_40_Multa_FGTS); f && !f->isNull())
        e.saldoMulta40 = f->asCurrency();
    e.verbasRescisao = LerVerbasRescisao(pagr, competencia, codigoFuncionario);
    e.verbasMesAnterior = LerVerbasRescisao(paga, competenciaAnterior, codigoFuncionario);
    CalcularValoresGuia(g, e);
    if (Status s = GravarGuia(grfc, textoGuia(empresa, cf::Codigo), codigoFuncionario, g); !s)
        return s.error();
    return g;
}

} // namespace folha::rescisao
