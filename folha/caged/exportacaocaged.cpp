#include "folha/caged/exportacaocaged.h"

#include "common/regras/telefone.h"
#include "common/tabelas/camposfolha.h"
#include "folha/grrf/camposgrrf.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/text/brformat.h"

namespace folha::caged {

namespace cf = folha::campos;
using folha::grrf::Conv;
using folha::grrf::Registro;
using folha::grrf::TipoConv;
using platform::Result;
using platform::Status;
using platform::db::Table;

namespace {

const QString kA = QStringLiteral("CAGEDA.DB");
const QString kB = QStringLiteral("CAGEDB.DB");
const QString kC = QStringLiteral("CAGEDC.DB");

QString apar(platform::db::Dataset &t, const QString &campo) { return t.field(campo).asString().trimmed(); }
QString zeros(int n, int largura) { return QString::number(n).rightJustified(largura, QLatin1Char('0')); }

bool situacaoDoCaged(const QString &s)
{
    return s == u"01"_qs || s == u"05"_qs || s == u"07"_qs || s == u"02"_qs;
}

// Uma data cai na competência quando mês e os dois últimos algarismos do ano coincidem.
bool naCompetencia(const QDate &d, const QString &competencia)
{
    return d.isValid() && d.toString(u"MM/yy"_qs) == competencia;
}

bool movimentou(platform::db::Dataset &f, const QString &competencia)
{
    return naCompetencia(f.field(cf::Data_de_demissao).asDate(), competencia) ||
           naCompetencia(f.field(cf::Data_de_admissao).asDate(), competencia);
}

// Os funcionários da empresa nas situações que o CAGED vê, pelo índice da empresa.
template <typename F>
Status percorrerFuncionarios(Table &func, F &&f)
{
    Status s = func.first();
    for (; s && !func.eof() && !func.isEmpty(); s = func.next())
        if (situacaoDoCaged(apar(func, cf::Situacao)))
            if (Status r = f(); !r)
                return r;
    return s;
}

QString dataDDMMAAAA(platform::db::Dataset &t, const QString &campo)
{
    return folha::grrf::DataDDMMAAAA(t.field(campo).asDate());
}

} // namespace

QString MensagemSemMovimentoCaged()
{
    return QStringLiteral("Não existe informação de movimento\r    de empregado para exportar.    ");
}

QString NomeArquivoCaged(const QString &competencia) { return u"CAGED.M"_qs + competencia.left(2); }

QString CompetenciaCaged(const QString &competencia)
{
    const QString aa = competencia.mid(3, 2);
    return competencia.left(2) + (aa.toInt() <= 50 ? u"20"_qs : u"19"_qs) + aa;
}

QDate PrimeiroDiaCompetencia(const QString &competencia)
{
    const int aa = competencia.mid(3, 2).toInt();
    return QDate(aa < 50 ? 2000 + aa : 1900 + aa, competencia.left(2).toInt(), 1);
}

Result<ResultadoCaged> ExportarCaged(platform::db::Session &sessao, const ParametrosCaged &p)
{
    if (const auto erro = folha::shell::ErroCompetencia(p.competencia, QString::fromUtf16(folha::shell::kExemploCompetencia)))
        return platform::makeError(*erro);
    ResultadoCaged res;
    int sequencia = 1;
    Table a(&sessao), b(&sessao), c(&sessao);
    for (auto [t, nome] : {std::pair{&a, kA}, {&b, kB}, {&c, kC}}) {
        if (Status s = folha::grrf::AbrirPreparacao(*t, p.pastaDados, nome); !s)
            return s.error();
        if (Status s = t->emptyTable(); !s)
            return s.error();
    }

    Table contador(&sessao), emp(&sessao), func(&sessao), historico(&sessao);
    if (Status s = folha::grrf::AbrirPreparacao(contador, p.pastaDados, u"CONTADOR.DB"_qs); !s)
        return s.error();
    if (Status s = contador.first(); !s)
        return s.error();
    if (Status s = folha::grrf::AbrirPreparacao(emp, p.pastaDados, u"EMPRESAS.DB"_qs); !s)
        return s.error();
    auto achou = emp.locate(cf::Codigo, {p.empresa});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(u"Empresa não encontrada: "_qs + p.empresa);
    if (Status s = folha::grrf::AbrirPreparacao(func, p.pastaDados, u"FUNC.DB"_qs, u"CÓDIGO EMPRESA INDEX"_qs); !s)
        return s.error();
    if (Status s = func.setRange({p.empresa}, {p.empresa}); !s)
        return s.error();
    if (Status s = folha::grrf::AbrirPreparacao(historico, p.pastaDados, u"SALALTR.DB"_qs, u"INDEX_DATA"_qs); !s)
        return s.error();

    // DDD e número pelos algarismos do telefone digitado; o que não dá DDD e um número
    // de oito algarismos (o campo do CAGED não tem lugar para nove) fica em branco.
    const QString digitado = contador.field(cf::Telefone).asString();
    const comum::Telefone telefone = comum::SepararTelefone(digitado);
    const bool telefoneCabe = telefone.valido() && telefone.numero.size() == 8;
    if (!telefoneCabe)
        res.avisos << (telefone.valido()
                           ? QStringLiteral("Telefone \"%1\" no cadastro do contabilista tem nove algarismos e o campo do "
                                            "CAGED só tem oito: o campo foi deixado em branco.")
                                 .arg(digitado.trimmed())
                           : comum::AvisoTelefoneInvalido(digitado, QStringLiteral("no cadastro do contabilista")));
    QString enderecoA = apar(contador, cf::Endereco) + u", "_qs + apar(contador, cf::Numero);
    if (!apar(contador, cf::Complemento).isEmpty())
        enderecoA += u" - "_qs + apar(contador, cf::Complemento);
    Registro regA = {{cf::TipoRegistro, u"A"_qs},
                     {cf::MeioInformacao, u"4"_qs},
                     {cf::Autorizacao, p.autorizacao},
                     {cf::Competencia_SemAcento, CompetenciaCaged(p.competencia)},
                     {cf::Alteracao, u"1"_qs},
                     {cf::Sequencia, zeros(sequencia++, 5)},
                     {cf::TipoIdentificador, apar(contador, cf::TipodeInscricaoResp)},
                     {cf::NumeroIdentificador, Conv(apar(contador, cf::CGC_CEI), TipoConv::N, 14)},
                     {cf::NomeAutorizado, Conv(apar(contador, cf::Razao_Social), TipoConv::AN, 35)},
                     {cf::EnderecoAutorizado, Conv(enderecoA, TipoConv::AN, 40)},
                     {cf::CepAutorizado, Conv(apar(contador, cf::Cep), TipoConv::AN, 8)},
                     {cf::UFAutorizado, Conv(apar(contador, cf::Estado), TipoConv::AN, 2)},
                     {cf::DDDAutorizado, telefoneCabe ? Conv(telefone.ddd, TipoConv::N, 4) : QString()},
                     {cf::TelefoneAutorizado, telefoneCabe ? Conv(telefone.numero, TipoConv::N, 8) : QString()},
                     {cf::RamalAutorizado, u"00000"_qs}};

    bool temMovimento = false;
    if (Status s = percorrerFuncionarios(func, [&]() -> Status {
            temMovimento = temMovimento || movimentou(func, p.competencia);
            return {};
        });
        !s)
        return s.error();

    int registrosB = 0;
    if (temMovimento) {
        const QString tipo = apar(emp, cf::TipodeInscricaoResp);
        const QString identificador =
            Conv(apar(emp, tipo == u"1"_qs ? cf::CGC_MF : cf::CEI_INSS), TipoConv::N, 14);
        const QDate primeiroDia = PrimeiroDiaCompetencia(p.competencia);
        int noPrimeiroDia = 0;
        if (Status s = percorrerFuncionarios(func, [&]() -> Status {
                const QDate adm = func.field(cf::Data_de_admissao).asDate();
                const QDate dem = func.field(cf::Data_de_demissao).asDate();
                if (adm.isValid() && adm < primeiroDia && (!dem.isValid() || dem >= primeiroDia))
                    ++noPrimeiroDia;
                return {};
            });
            !s)
            return s.error();
        const QString porte = apar(emp, cf::Porte_da_empresa);
        const QString cnae = apar(emp, cf::CNAE7);
        Registro regB = {{cf::TipoRegistro, u"B"_qs},
                         {cf::TipoIdentificador, tipo},
                         {cf::NumeroIdentificador, identificador},
                         {cf::Sequencia, zeros(sequencia++, 5)},
                         {cf::PrimeiraDeclaracao, apar(emp, cf::CAGED_Primeira_Declaracao)},
                         {cf::Alteracao, apar(emp, cf::CAGED_Alteracao)},
                         {cf::Cep, Conv(apar(emp, cf::Cep), TipoConv::AN, 8)},
                         {cf::CNAE, Conv(cnae.mid(0, 5), TipoConv::N, 5)},
                         {cf::RazaoSocial, Conv(apar(emp, cf::Razao_Social), TipoConv::AN, 40)},
                         {cf::Endereco_SemAcento,
                          Conv(apar(emp, cf::Endereco) + u", "_qs + apar(emp, cf::Numero) + u" - "_qs +
                                   apar(emp, cf::Complemento),
                               TipoConv::AN, 40)},
                         {cf::Bairro, Conv(apar(emp, cf::Bairro), TipoConv::AN, 20)},
                         {cf::UF, Conv(apar(emp, cf::UF), TipoConv::AN, 2)},
                         {cf::TotalEmpregPrimeiroDia, zeros(noPrimeiroDia, 5)},
                         {cf::EmpMicroPeqPorte, porte == u"3"_qs ? u"2"_qs : porte},
                         {cf::SubClasseCnae, Conv(cnae.mid(5, 2), TipoConv::N, 2)}};
        if (Status s = folha::grrf::AcrescentarRegistro(b, regB); !s)
            return s.error();
        ++registrosB;

        const bool normal = p.tipoTransmissao == u"Normal"_qs;
        const bool acerto = p.tipoTransmissao == u"Acerto"_qs;
        if (Status s = percorrerFuncionarios(func, [&]() -> Status {
                const bool escolhido = (normal && movimentou(func, p.competencia)) ||
                                       (acerto && apar(func, cf::MesRefAcertoCaged) == p.competencia);
                if (!escolhido)
                    return {};
                const QString codigo = apar(func, cf::Codigo_do_funcionario);
                const QString nome = apar(func, cf::Nome);
                QString ctps = apar(func, cf::Ctps2);
                if (ctps.isEmpty())
                    ctps = apar(func, cf::Carteira_Profissional);
                bool ctpsOk = false;
                const qlonglong numeroCtps = ctps.toLongLong(&ctpsOk);
                if (!ctpsOk)
                    res.avisos << u"CTPS inválida para o funcionário: \r"_qs + codigo + u" - "_qs + nome;
                if (Status r = historico.setRange({p.empresa, codigo}, {p.empresa, codigo}); !r)
                    return r;
                const auto salario = folha::shell::SalarioBaseCompetencia(historico, func, p.competencia);
                if (!salario)
                    return salario.error();
                // Oito posições em centavos vão até 999.999,99; um salário maior cortado
                // declararia um valor dez vezes menor: o campo fica em branco e é avisado.
                QString remuneracao = Conv({}, TipoConv::V, 8, *salario);
                if (salario->roundedHalfUp(2) >= platform::text::Currency::fromUnits(1000000)) {
                    res.avisos << u"Salário de R$ "_qs + platform::text::BrFormat::format(*salario, u"#,##0.00")
                                      + u" do funcionário: \r"_qs + codigo + u" - "_qs + nome
                                      + u"\rnão cabe nos oito algarismos do campo do CAGED: o campo foi deixado em "
                                        "branco."_qs;
                    remuneracao.clear();
                }
                const QDate demissao = func.field(cf::Data_de_demissao).asDate();
                const QString aa = p.competencia.mid(3, 2);
                const QString filler1 =
                    normal ? QString()
                           : Conv(apar(func, cf::TipoAcertoCaged), TipoConv::AN, 1) + p.competencia.left(2) +
                                 (aa.toInt() < 51 ? u"20"_qs : u"19"_qs) + aa;
                Registro regC = {
                    {cf::TipoRegistro, normal ? u"C"_qs : u"X"_qs},
                    {cf::TipoIdentificador, tipo},
                    {cf::NumeroIdentificador, identificador},
                    {cf::Sequencia, zeros(sequencia++, 5)},
                    {cf::PisPasep, Conv(apar(func, cf::PIS_PASEP), TipoConv::AN, 11)},
                    {cf::Sexo, func.field(cf::Sexo_Masculino).asBool() ? u"1"_qs : u"2"_qs},
                    {cf::DataNascimento, dataDDMMAAAA(func, cf::Data_de_nascimento)},
                    {cf::GrauInstrucao, apar(func, cf::Instrucao)},
                    {cf::Remuneracao, remuneracao},
                    {cf::HorasTrabalhadas, apar(func, cf::Horas_semanais).left(2)},
                    {cf::Admissao, dataDDMMAAAA(func, cf::Data_de_admissao)},
                    {cf::TipoMovimentacao, apar(func, cf::CAGEDTipoMovimentacao).left(2)},
                    {cf::DiaDesligamento, demissao.isValid() ? demissao.toString(u"dd"_qs) : QString()},
                    {cf::NomeEmpregado, Conv(nome, TipoConv::AN, 40)},
                    {cf::NumeroCarteiraTrabalho, ctpsOk ? Conv(QString::number(numeroCtps), TipoConv::N, 8) : QString()},
                    {cf::SerieCarteiraTrabalho, folha::grrf::CompletarEsquerda(apar(func, cf::Serie_da_CTPS).left(4), 4)},
                    {cf::Filler1, filler1},
                    {cf::RacaCor, apar(func, cf::RacaCor)},
                    {cf::DeficienteFisico, apar(func, cf::DeficienteFisico)},
                    {cf::NovoCBO, apar(func, cf::NovoCBO)},
                    {cf::Aprendiz, apar(func, cf::Tipo_FGTS).left(2) == u"07"_qs ? u"1"_qs : u"2"_qs},
                    {cf::UFCtps, Conv(apar(func, cf::UF_da_CTPS), TipoConv::AN, 2)}};
                if (Status r = folha::grrf::AcrescentarRegistro(c, regC); !r)
                    return r;
                ++res.movimentacoes;
                return {};
            });
            !s)
            return s.error();
    }
    res.semMovimento = registrosB == 0;
    regA.push_back({cf::TotalEstabelecimentos, zeros(registrosB, 5)});
    regA.push_back({cf::TotalMovimentacoes, zeros(res.movimentacoes, 5)});
    if (Status s = folha::grrf::AcrescentarRegistro(a, regA); !s)
        return s.error();
    return res;
}

Result<QStringList> LinhasCaged(platform::db::Session &sessao, const QString &pastaDados)
{
    QStringList linhas;
    Table a(&sessao), b(&sessao), c(&sessao);
    if (Status s = folha::grrf::AbrirPreparacao(a, pastaDados, kA); !s)
        return s.error();
    if (Status s = folha::grrf::AbrirPreparacao(b, pastaDados, kB, u"Chave_Caged"_qs); !s)
        return s.error();
    if (Status s = folha::grrf::AbrirPreparacao(c, pastaDados, kC, u"Chave_Caged"_qs); !s)
        return s.error();
    if (Status s = a.first(); !s)
        return s.error();
    if (!a.isEmpty())
        linhas << folha::grrf::LinhaDoRegistro(a);
    Status s = b.first();
    for (; s && !b.eof() && !b.isEmpty(); s = b.next()) {
        linhas << folha::grrf::LinhaDoRegistro(b);
        const QVariantList chave = {b.field(cf::TipoIdentificador).value(), b.field(cf::NumeroIdentificador).value()};
        Status d = c.setRange(chave, chave);
        if (d)
            d = c.first();
        for (; d && !c.eof() && !c.isEmpty(); d = c.next())
            linhas << folha::grrf::LinhaDoRegistro(c);
        if (!d)
            return d.error();
    }
    if (!s)
        return s.error();
    return linhas;
}

Status GravarArquivoCaged(platform::db::Session &sessao, const QString &pastaDados, const QString &caminho)
{
    const auto linhas = LinhasCaged(sessao, pastaDados);
    if (!linhas)
        return linhas.error();
    const auto bytes = folha::grrf::BytesWindows1252(*linhas);
    if (!bytes)
        return bytes.error();
    return folha::grrf::GravarArquivo(caminho, *bytes);
}

} // namespace folha::caged
