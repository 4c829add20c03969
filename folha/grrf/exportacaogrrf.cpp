#include "folha/grrf/exportacaogrrf.h"

#include "common/regras/telefone.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/grrf/camposgrrf.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>

#include <utility>
#include <vector>

namespace folha::grrf {

namespace cf = folha::campos;
using platform::Result;
using platform::Status;
using platform::db::Table;

namespace {

const QString kR00 = QStringLiteral("GRFC_R00.DB");
const QString kR10 = QStringLiteral("GRFC_R10.DB");
const QString kR40 = QStringLiteral("GRFC_R40.DB");
const QString kR90 = QStringLiteral("GRFC_R90.DB");

QString txt(platform::db::Dataset &t, const QString &campo) { return t.field(campo).asString(); }
QString apar(platform::db::Dataset &t, const QString &campo) { return t.field(campo).asString().trimmed(); }

Status abrir(Table &t, const QString &pasta, const QString &nome, const QString &indice = {})
{
    return AbrirPreparacao(t, pasta, nome, indice);
}

// Linhas da tabela cujo índice começa pelos valores dados.
Status faixa(Table &t, const QVariantList &valores)
{
    if (Status s = t.setRange(valores, valores); !s)
        return s;
    return t.first();
}

bool vazia(Table &t) { return t.isEmpty() || t.eof(); }

Status acrescentar(Table &t, const Registro &r)
{
    return AcrescentarRegistro(t, r, [&t](platform::db::Dataset &d) { LimparCamposGrrf(d, t.tableName()); });
}

QString logradouro(platform::db::Dataset &t)
{
    return txt(t, cf::Endereco).trimmed() + QLatin1Char(' ') + txt(t, cf::Numero).trimmed() + QLatin1Char(' ') +
           txt(t, cf::Complemento).trimmed();
}

QString centavos(Moeda valor) { return Conv({}, TipoConv::V, 15, valor); }

struct Empresa {
    QString tipo;
    QString inscricao;
    Registro r10;
};

Result<Empresa> registro10(Table &emp, QStringList &avisos)
{
    Empresa e;
    e.tipo = apar(emp, cf::TipodeInscricaoResp).left(1);
    if (e.tipo == u"1"_qs || e.tipo == u"3"_qs)
        e.inscricao = Conv(apar(emp, cf::CGC_MF), TipoConv::N, 14);
    else if (e.tipo == u"2"_qs)
        e.inscricao = Conv(apar(emp, cf::CEI_INSS), TipoConv::N, 14);
    if (apar(emp, cf::Telefone).isEmpty())
        return platform::makeError(QStringLiteral("Por favor, preencha o nº do telefone no cadastro da empresa."));
    const QString tel = TelefoneGrrf(txt(emp, cf::Telefone));
    if (tel.isEmpty())
        avisos << comum::AvisoTelefoneInvalido(txt(emp, cf::Telefone),
                                               QStringLiteral("no cadastro da empresa ") + apar(emp, cf::Codigo));
    e.r10 = {{cf::TipoRegistro, u"10"_qs},
             {cf::TipoInscricaoEmpr, e.tipo},
             {cf::InscricaoEmpr, e.inscricao},
             {cf::Zeros, QString(36, QLatin1Char('0'))},
             {cf::NomeEmpresa, Conv(apar(emp, cf::Razao_Social), TipoConv::AN, 40)},
             {cf::Logradouro, Conv(logradouro(emp), TipoConv::AN, 50)},
             {cf::Bairro, Conv(apar(emp, cf::Bairro), TipoConv::AN, 20)},
             {cf::Cep, Conv(apar(emp, cf::Cep), TipoConv::N, 8)},
             {cf::Cidade, Conv(apar(emp, cf::Municipio), TipoConv::AN, 20)},
             {cf::UF, apar(emp, cf::UF)},
             {cf::Telefone, tel},
             {cf::CNAEFiscal, Conv(apar(emp, cf::CNAE7), TipoConv::N, 7)},
             {cf::Simples, emp.field(cf::Empresa_optante_Simples).asBool() ? u"2"_qs : u"1"_qs},
             {cf::FPAS, apar(emp, cf::Codigo_FPAS)},
             {cf::FinalLinha, u"*"_qs}};
    return e;
}

// Os campos do último afastamento do trabalhador copiados para o cadastro; sem
// afastamento, os seis campos ficam vazios.
Status atualizarMovimentacao(Table &func, const QString &pastaDados, const QString &empresa)
{
    Table afast(&func.session());
    if (Status s = abrir(afast, pastaDados, QStringLiteral("AFASTAM.DB"), u"INDEX"_qs); !s)
        return s;
    if (Status s = faixa(afast, {empresa, apar(func, cf::Codigo_do_funcionario)}); !s)
        return s;
    const bool tem = !vazia(afast);
    if (tem)
        if (Status s = afast.last(); !s)
            return s;
    if (Status s = func.edit(); !s)
        return s;
    const auto copiar = [&](const QString &destino, const QString &origem) {
        return tem ? func.field(destino).setValue(afast.field(origem).value()) : func.field(destino).clear();
    };
    bool ok = copiar(cf::Afastamento_de, cf::AfastamentoDe) && copiar(cf::Afastamento_a, cf::AfastamentoA) &&
              copiar(cf::Salario_maternidade_de, cf::SalarioMaternidadeDe) &&
              copiar(cf::Salario_maternidade_a, cf::SalarioMaternidadeA) && copiar(cf::CodMovFgts, cf::CodMovFgts) &&
              copiar(cf::IndicativoRecFgts, cf::IndicativoRecFgts);
    if (ok && tem && !func.field(cf::Data_de_demissao).isNull())
        ok = func.field(cf::Afastamento_a).setValue(func.field(cf::Data_de_demissao).value());
    if (!ok) {
        const Status c = func.cancel();
        (void)c;
        return platform::makeError(QStringLiteral("Afastamento recusado no cadastro do funcionário."));
    }
    return func.post();
}

struct Trabalhador {
    Registro r40;
    bool semGuia = false;
};

Result<Trabalhador> registro40(Table &func, const Empresa &e, const QString &pastaDados, const QString &pastaEmpresa,
                               const QString &empresa)
{
    platform::db::Session &s = func.session();
    const QString codFunc = apar(func, cf::Codigo_do_funcionario);
    const auto nomeResc = common::tabelas::NomeArquivoEmpresa(u"Resc", empresa);
    const auto nomePagR = common::tabelas::NomeArquivoEmpresa(u"PagR", empresa);
    if (!nomeResc || !nomePagR)
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + empresa);

    QDate aviso, afastamento;
    QString codSaque;
    if (platform::db::TableFile(pastaEmpresa, *nomeResc).exists()) {
        Table resc(&s);
        if (Status st = abrir(resc, pastaEmpresa, *nomeResc, u"CODIGO FUNC INDEX"_qs); !st)
            return st.error();
        if (Status st = faixa(resc, {codFunc}); !st)
            return st.error();
        if (!vazia(resc)) {
            if (Status st = resc.last(); !st)
                return st.error();
            aviso = resc.field(cf::Data_do_Aviso_Previo).asDate();
            afastamento = resc.field(cf::Data_do_Afastamento).asDate();
            codSaque = apar(resc, cf::Codigo_Saque);
        }
    }
    bool r77 = false, r78 = false;
    if (platform::db::TableFile(pastaEmpresa, *nomePagR).exists()) {
        Table pagr(&s);
        if (Status st = abrir(pagr, pastaEmpresa, *nomePagR, u"Codigo Funcionario"_qs); !st)
            return st.error();
        Status st = faixa(pagr, {codFunc});
        for (; st && !vazia(pagr); st = pagr.next()) {
            const QString rotina = txt(pagr, cf::Codigo_rotina_mensal);
            r77 = r77 || rotina == u"77"_qs;
            r78 = r78 || rotina == u"78"_qs;
        }
        if (!st)
            return st.error();
    }

    Trabalhador t;
    QString anterior = centavos({}), rescisao = centavos({}), avisoInden = centavos({}), saldo = centavos({});
    const QString codMov = apar(func, cf::CodMovFgts);
    Table grfc(&s);
    if (Status st = abrir(grfc, pastaDados, QStringLiteral("GRFC.DB"), u"CODGEMPR INDEX"_qs); !st)
        return st.error();
    if (Status st = faixa(grfc, {empresa, codFunc}); !st)
        return st.error();
    if (vazia(grfc)) {
        t.semGuia = true;
    } else {
        const auto valor = [&](const QString &campo, QString &destino) {
            if (!grfc.field(campo).isNull())
                destino = centavos(grfc.field(campo).asCurrency());
        };
        valor(cf::MesAnteriorRescisao, anterior);
        valor(cf::MesRescisao, rescisao);
        valor(cf::AvisoPrevioIndenizado, avisoInden);
        if (!grfc.field(cf::SaldoFinsRescisorios).isNull()) {
            Moeda v = grfc.field(cf::SaldoFinsRescisorios).asCurrency();
            v -= grfc.field(cf::RMesRescisao).asCurrency();
            saldo = centavos(v.roundedHalfUp(2));
        }
        if (codMov == u"I3"_qs)
            saldo = centavos({});
    }
    const AvisoPrevioGrrf regra = RegraAvisoPrevio(aviso, afastamento, r77, r78, codMov);
    const auto data = [&](const QString &campo) { return DataDDMMAAAA(func.field(campo).asDate()); };
    t.r40 = {{cf::TipoRegistro, u"40"_qs},
             {cf::TipoInscricaoEmpr, e.tipo},
             {cf::InscricaoEmpr, e.inscricao},
             {cf::TipoInscricaoTomador, u"0"_qs},
             {cf::InscricaoTomador, QString(14, QLatin1Char('0'))},
             {cf::PisPasep, apar(func, cf::PIS_PASEP)},
             {cf::DtAdmissao, data(cf::Data_de_admissao)},
             {cf::Categoria, apar(func, cf::Tipo_FGTS)},
             {cf::NomeTrabalhador, apar(func, cf::NomeCompleto)},
             {cf::NumeroCtps, CompletarEsquerda(apar(func, cf::Carteira_Profissional), 7)},
             {cf::SerieCtps, CompletarEsquerda(apar(func, cf::Serie_da_CTPS), 5)},
             {cf::Sexo, func.field(cf::Sexo_Masculino).asBool() ? u"1"_qs : u"2"_qs},
             {cf::GrauInstrucao, GrauInstrucaoGrrf(apar(func, cf::Instrucao))},
             {cf::DtNasc, data(cf::Data_de_nascimento)},
             {cf::QtdeHsTrabSem, apar(func, cf::Horas_semanais).left(2)},
             {cf::CBO, u"00"_qs + apar(func, cf::NovoCBO).left(4)},
             {cf::DtOpcao, data(cf::Data_da_opcao)},
             {cf::CodMovimentacao, codMov},
             {cf::DtMovimentacao, data(cf::Data_de_demissao)},
             {cf::CodSaque, codSaque},
             {cf::AvisoPrevio, regra.tipo},
             {cf::DtInicioAvisoPrevio, regra.inicio},
             {cf::ReposicaoVaga, u"S"_qs},
             {cf::VlrDissidio, centavos({})},
             {cf::RemunMesAnterior, anterior},
             {cf::RemunMesRescisao, rescisao},
             {cf::AvisoPrevioInden, avisoInden},
             {cf::IndicativoPensao, u"N"_qs},
             {cf::PercentualPensao, u"00000"_qs},
             {cf::VlrPensao, centavos({})},
             {cf::CPF, SomenteNumero(apar(func, cf::CPF))},
             {cf::BancoTrab, u"000"_qs},
             {cf::AgenciaTrab, u"0000"_qs},
             {cf::ContaTrab, QString(13, QLatin1Char('0'))},
             {cf::SaldoFinsRescisorios, saldo},
             {cf::FinalLinha, u"*"_qs}};
    return t;
}

const QString kFalhaEmpresa = QStringLiteral("Erro na exportação para Grrf. Imprima o resumo da folha");
const QString kSemGuia = QStringLiteral("GRFC do funcionário não foi calculada.\rEntre na rescisão deste funcionário e\r"
                                        "clique na opção Imprimir GRFC. Em \rseguida, clique no botão Recalcular.");

} // namespace

QString MensagemSemMovimento(const QStringList &linhas)
{
    QString m = QStringLiteral("Por não possuírem nenhuma movimentação, as empresas abaixo relacionadas não poderão ser "
                               "validadas pelo Grrf. Corrija esta situação e em seguida faça a exportação novamente.\r\r");
    for (const QString &l : linhas)
        m += l + QLatin1Char('\r');
    return m;
}

QString GrauInstrucaoGrrf(const QString &instrucao)
{
    if (instrucao == u"A"_qs)
        return u"11"_qs;
    if (instrucao == u"B"_qs)
        return u"12"_qs;
    return QLatin1Char('0') + instrucao;
}

QString TelefoneGrrf(const QString &telefone)
{
    const comum::Telefone t = comum::SepararTelefone(telefone);
    return t.valido() ? CompletarEsquerda(t.completo(), 12) : QString();
}

AvisoPrevioGrrf RegraAvisoPrevio(const QDate &dataAviso, const QDate &dataAfastamento, bool rotina77, bool rotina78,
                                 const QString &codMovFgts)
{
    AvisoPrevioGrrf a{u"2"_qs, {}};
    if (dataAviso != dataAfastamento)
        a = {u"1"_qs, DataDDMMAAAA(dataAviso)};
    if (rotina78)
        a = {u"2"_qs, {}};
    else if (rotina77)
        a = {u"1"_qs, DataDDMMAAAA(dataAviso)};
    if (codMovFgts == u"I3"_qs)
        a = {u"3"_qs, {}};
    return a;
}

void LimparCamposGrrf(platform::db::Dataset &registro, const QString &tabela)
{
    QStringList campos;
    const QString t = tabela.toUpper();
    if (t == kR00)
        campos = {cf::Nome, cf::Contato, cf::Logradouro, cf::Bairro, cf::Cidade};
    else if (t == kR10)
        campos = {cf::NomeEmpresa, cf::Logradouro, cf::Bairro, cf::Cidade, cf::UF};
    else if (t == kR40)
        campos = {cf::NomeTrabalhador};
    for (const QString &c : campos) {
        platform::db::Field &f = registro.field(c);
        const QString limpo = TirarCaracteresEspeciais(f.asString());
        if (limpo != f.asString())
            f.setAsString(limpo);
    }
}

Result<ResultadoGrrf> ExportarGrrf(platform::db::Session &sessao, const ParametrosGrrf &p)
{
    ResultadoGrrf res;
    Table r00(&sessao), r10(&sessao), r40(&sessao), r90(&sessao);
    for (auto [t, nome] : {std::pair{&r00, kR00}, {&r10, kR10}, {&r40, kR40}, {&r90, kR90}}) {
        if (Status s = abrir(*t, p.pastaPreparacao, nome); !s)
            return s.error();
        if (Status s = t->emptyTable(); !s)
            return s.error();
    }
    if (!p.fim.isValid() || !p.inicio.isValid())
        return platform::makeError(QStringLiteral("Informe as datas inicial e final do período."));

    Table contador(&sessao);
    if (Status s = abrir(contador, p.pastaDados, QStringLiteral("CONTADOR.DB")); !s)
        return s.error();
    if (Status s = contador.first(); !s)
        return s.error();
    const QString telEscritorio = TelefoneGrrf(txt(contador, cf::Telefone));
    if (telEscritorio.isEmpty())
        res.avisos << comum::AvisoTelefoneInvalido(txt(contador, cf::Telefone), QStringLiteral("no cadastro do contabilista"));
    const Registro reg00 = {{cf::TipoRegistro, u"00"_qs},
                            {cf::TipoRemessa, p.tipoRemessa.left(1)},
                            {cf::TipoInscricaoResp, apar(contador, cf::TipodeInscricaoResp)},
                            {cf::InscricaoResp, Conv(apar(contador, cf::CGC_CEI), TipoConv::N, 14)},
                            {cf::Nome, Conv(apar(contador, cf::Razao_Social), TipoConv::AN, 30)},
                            {cf::Contato, Conv(apar(contador, cf::Nome_do_Contabilista), TipoConv::AN, 20)},
                            {cf::Logradouro, Conv(logradouro(contador), TipoConv::AN, 50)},
                            {cf::Bairro, Conv(apar(contador, cf::Bairro), TipoConv::AN, 20)},
                            {cf::Cep, Conv(apar(contador, cf::Cep), TipoConv::N, 8)},
                            {cf::Cidade, Conv(apar(contador, cf::Cidade), TipoConv::AN, 20)},
                            {cf::UF, apar(contador, cf::Estado)},
                            {cf::Telefone, telEscritorio},
                            {cf::DtRecolhimentoGRRF, DataDDMMAAAA(p.recolhimento)},
                            {cf::FinalLinha, u"*"_qs}};
    if (Status s = acrescentar(r00, reg00); !s)
        return s.error();

    Table emp(&sessao), func(&sessao);
    if (Status s = abrir(emp, p.pastaDados, QStringLiteral("EMPRESAS.DB")); !s)
        return s.error();
    if (Status s = abrir(func, p.pastaDados, QStringLiteral("FUNC.DB"), u"CÓDIGO EMPRESA INDEX"_qs); !s)
        return s.error();
    QStringList inscricoes, donos;
    for (const QString &codigo : p.empresas) {
        if (!common::tabelas::CodigoEmpresaValido(codigo))
            continue;
        if (Status s = emp.first(); !s)
            return s.error();
        auto achou = emp.locate(cf::Codigo, {codigo});
        if (!achou || !*achou)
            continue;
        QStringList avisosEmpresa;
        const auto e = registro10(emp, avisosEmpresa);
        res.avisos << avisosEmpresa;
        if (!e) {
            res.avisos << e.error().text() << kFalhaEmpresa;
            continue;
        }
        const QString chave = e->tipo + e->inscricao;
        if (const qsizetype i = inscricoes.indexOf(chave); i >= 0) {
            res.avisos << QStringLiteral("A empresa %1 tem a mesma inscrição da empresa %2 e não foi exportada.")
                              .arg(codigo, donos[i]);
            continue;
        }
        // Os registros da empresa são montados inteiros antes de gravar: uma falha no
        // meio não deixa linha pela metade nas tabelas de preparação.
        const QString pastaEmpresa = QDir(p.pastaDados).filePath(codigo);
        std::vector<Registro> registros40;
        QStringList semGuia;
        Status passo = faixa(func, {codigo});
        for (; passo && !vazia(func); passo = func.next()) {
            const QDate demissao = func.field(cf::Data_de_demissao).asDate();
            if (!demissao.isValid() || demissao < p.inicio || demissao > p.fim)
                continue;
            if (passo = atualizarMovimentacao(func, p.pastaDados, codigo); !passo)
                break;
            auto t = registro40(func, *e, p.pastaDados, pastaEmpresa, codigo);
            if (!t) {
                passo = t.error();
                break;
            }
            if (t->semGuia)
                semGuia << apar(func, cf::Codigo_do_funcionario) + u" - "_qs + apar(func, cf::Nome) + u":\r"_qs + kSemGuia;
            registros40.push_back(std::move(t->r40));
        }
        if (!passo) {
            res.avisos << passo.error().text() << kFalhaEmpresa;
            continue;
        }
        if (Status s = acrescentar(r10, e->r10); !s)
            return s.error();
        for (const Registro &r : registros40)
            if (Status s = acrescentar(r40, r); !s)
                return s.error();
        res.avisos << semGuia;
        res.trabalhadores += static_cast<int>(registros40.size());
        inscricoes << chave;
        donos << codigo;
        if (registros40.empty())
            res.semMovimento << e->inscricao + QLatin1Char(' ') + TirarCaracteresEspeciais(e->r10[4].second).trimmed();
    }
    const Registro reg90 = {{cf::TipoRegistro, u"90"_qs},
                            {cf::MarcaFinalRegistro, QString(51, QLatin1Char('9'))},
                            {cf::FinalLinha, u"*"_qs}};
    if (Status s = acrescentar(r90, reg90); !s)
        return s.error();
    return res;
}

Result<QStringList> LinhasGrrf(platform::db::Session &sessao, const QString &pastaPreparacao)
{
    QStringList linhas;
    Table r00(&sessao), r10(&sessao), r40(&sessao), r90(&sessao);
    if (Status s = abrir(r00, pastaPreparacao, kR00); !s)
        return s.error();
    if (Status s = abrir(r10, pastaPreparacao, kR10, u"INDEX"_qs); !s)
        return s.error();
    if (Status s = abrir(r40, pastaPreparacao, kR40, u"INDEX"_qs); !s)
        return s.error();
    if (Status s = abrir(r90, pastaPreparacao, kR90); !s)
        return s.error();
    if (Status s = r00.first(); !s)
        return s.error();
    if (!r00.isEmpty())
        linhas << LinhaDoRegistro(r00);
    Status s = r10.first();
    for (; s && !vazia(r10); s = r10.next()) {
        linhas << LinhaDoRegistro(r10);
        Status d = faixa(r40, {txt(r10, cf::TipoInscricaoEmpr), txt(r10, cf::InscricaoEmpr)});
        for (; d && !vazia(r40); d = r40.next())
            linhas << LinhaDoRegistro(r40);
        if (!d)
            return d.error();
    }
    if (!s)
        return s.error();
    if (Status u = r90.first(); !u)
        return u.error();
    if (!r90.isEmpty())
        linhas << LinhaDoRegistro(r90);
    return linhas;
}

Status GravarArquivoGrrf(platform::db::Session &sessao, const QString &pastaPreparacao, const QString &caminho)
{
    const auto linhas = LinhasGrrf(sessao, pastaPreparacao);
    if (!linhas)
        return linhas.error();
    const auto bytes = BytesWindows1252(*linhas);
    if (!bytes)
        return bytes.error();
    return GravarArquivo(caminho, *bytes);
}

} // namespace folha::grrf
