#include "fiscal/cadastros/fornecedores.h"

#include "common/regras/verificacnpjcpf.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"
#include "platform/stateid/stateregistration.h"

#include <QHash>

namespace fiscal::cadastros {

namespace c = fiscal::campos;
using platform::Result;
using platform::Status;
using platform::db::Dataset;

namespace {

QString semCaracteres(QString texto, QStringView remover)
{
    for (const QChar ch : remover)
        texto.remove(ch);
    return texto;
}

QString textoCampo(Dataset &ds, const char *campo) { return ds.field(QString::fromUtf8(campo)).asString(); }

void gravarCampo(Dataset &ds, const char *campo, const QString &valor)
{
    ds.field(QString::fromUtf8(campo)).setAsString(valor);
}

// Os pares (campo do registro 0150, valor) na ordem em que o registro é gravado.
struct CampoRegistro0150 {
    const char *numero;
    QString DadosFornecedor::*membro;
};

const CampoRegistro0150 kCamposRegistrados[] = {
    {"03", &DadosFornecedor::razaoSocial}, {"07", &DadosFornecedor::inscricaoEstadual},
    {"10", &DadosFornecedor::endereco},    {"11", &DadosFornecedor::numero},
    {"12", &DadosFornecedor::complemento}, {"13", &DadosFornecedor::bairro},
    {"08", &DadosFornecedor::codigoMunicipio}, {"04", &DadosFornecedor::codigoPais},
    {"09", &DadosFornecedor::suframa},
};

// Mudam o registro 0150 sem ter linha própria no registro de alterações.
constexpr QString DadosFornecedor::*kSoPerguntam[] = {&DadosFornecedor::estado, &DadosFornecedor::municipio,
                                                      &DadosFornecedor::pais};

// Confirma as transações juntas no fim; a primeira que falhar desfaz as demais.
Status confirmarJuntas(platform::db::Transaction &a, platform::db::Transaction *b)
{
    if (b) {
        if (Status s = b->commit(); !s) {
            a.rollback();
            return s;
        }
    }
    return a.commit();
}

} // namespace

QString FormatarCnpjCpf(const QString &texto)
{
    if (texto.size() == 11)
        return texto.mid(0, 3) + u'.' + texto.mid(3, 3) + u'.' + texto.mid(6, 3) + u'-' + texto.mid(9, 2);
    if (texto.size() == 14 && texto.at(3) != u'.')
        return texto.mid(0, 2) + u'.' + texto.mid(2, 3) + u'.' + texto.mid(5, 3) + u'/' + texto.mid(8, 4) + u'-'
               + texto.mid(12, 2);
    return texto;
}

QString RecusaCnpjCpf(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    comum::TVerificaCnpjCpf verifica(texto);
    if (verifica.Verifica())
        return {};
    return (texto.size() == 18 ? QStringLiteral("Cnpj/Mf ") : QStringLiteral("Cpf/Mf ")) + texto
           + QStringLiteral(" inválido!");
}

bool VerificaIEPE(const QString &inscricao)
{
    const QString t = semCaracteres(inscricao, u"-./");
    if (t.size() != 9)
        return false;
    int d[9];
    for (int i = 0; i < 9; ++i) {
        if (!t.at(i).isDigit() || t.at(i).unicode() > '9')
            return false;
        d[i] = t.at(i).unicode() - '0';
    }
    const auto digito = [&d](int quantos, int pesoInicial) {
        int soma = 0;
        for (int i = 0; i < quantos; ++i)
            soma += d[i] * (pesoInicial - i);
        const int resto = soma % 11;
        return resto <= 1 ? 0 : 11 - resto;
    };
    return digito(7, 8) == d[7] && digito(8, 9) == d[8];
}

QString InscricaoSemPontuacao(const QString &inscricao) { return semCaracteres(inscricao, u".-/,;:"); }

QString RecusaInscricaoEstadual(const QString &inscricao, const QString &uf)
{
    const QString limpa = InscricaoSemPontuacao(inscricao);
    const QByteArray ie = limpa.toLatin1();
    const QByteArray estado = uf.toLatin1();
    if (platform::stateid::isValidRegistration(std::string_view(ie.constData(), size_t(ie.size())),
                                               std::string_view(estado.constData(), size_t(estado.size()))))
        return {};
    if (uf.toUpper() == u"PE" && VerificaIEPE(limpa))
        return {};
    return QStringLiteral("Inscrição estadual inválida para ") + uf;
}

DadosFornecedor LerFornecedor(Dataset &f)
{
    DadosFornecedor d;
    d.cgc = textoCampo(f, c::CGC);
    d.razaoSocial = textoCampo(f, c::Razao_Social);
    d.inscricaoEstadual = textoCampo(f, c::Inscricao_Estadual);
    d.estado = textoCampo(f, c::Estado);
    d.contaFornecedor = textoCampo(f, c::CodCtaForn);
    d.contaCliente = textoCampo(f, c::CodCtaClie);
    d.porte = textoCampo(f, c::FornMEouEPP);
    d.endereco = textoCampo(f, c::Edrc);
    d.numero = textoCampo(f, c::Numr);
    d.complemento = textoCampo(f, c::Cmpl);
    d.bairro = textoCampo(f, c::Brro);
    d.municipio = textoCampo(f, c::Munp);
    d.cep = textoCampo(f, c::Cep);
    d.pais = textoCampo(f, c::Pais);
    d.telefone = textoCampo(f, c::Tlfn);
    d.inscricaoMunicipal = textoCampo(f, c::InscMunp);
    d.tipoRua = textoCampo(f, c::TipoRua);
    d.codigoPais = textoCampo(f, c::Cod_Pais);
    d.codigoMunicipio = textoCampo(f, c::Cod_Mun);
    d.suframa = textoCampo(f, c::Suframa);
    return d;
}

void EscreverFornecedor(Dataset &f, const DadosFornecedor &d)
{
    gravarCampo(f, c::CGC, d.cgc);
    gravarCampo(f, c::Razao_Social, d.razaoSocial);
    gravarCampo(f, c::Inscricao_Estadual, d.inscricaoEstadual);
    gravarCampo(f, c::Estado, d.estado.toUpper());
    gravarCampo(f, c::CodCtaForn, d.contaFornecedor);
    gravarCampo(f, c::CodCtaClie, d.contaCliente);
    gravarCampo(f, c::FornMEouEPP, d.porte.left(2));
    gravarCampo(f, c::Edrc, d.endereco);
    gravarCampo(f, c::Numr, d.numero);
    gravarCampo(f, c::Cmpl, d.complemento);
    gravarCampo(f, c::Brro, d.bairro);
    gravarCampo(f, c::Munp, d.municipio);
    gravarCampo(f, c::Cep, CepSemPontuacao(d.cep));
    gravarCampo(f, c::Pais, d.pais);
    gravarCampo(f, c::Tlfn, d.telefone);
    gravarCampo(f, c::InscMunp, d.inscricaoMunicipal);
    gravarCampo(f, c::TipoRua, d.tipoRua);
    gravarCampo(f, c::Cod_Pais, d.codigoPais);
    gravarCampo(f, c::Cod_Mun, d.codigoMunicipio);
    gravarCampo(f, c::Suframa, d.suframa);
}

QString CepSemPontuacao(const QString &cep) { return semCaracteres(cep, u".-/:;"); }

QString RecusaCamposEmBranco(const DadosFornecedor &d)
{
    if (d.cgc.isEmpty() || d.razaoSocial.isEmpty() || d.estado.isEmpty() || d.porte.isEmpty())
        return QStringLiteral("Existem campos em branco!");
    return {};
}

Result<bool> LocalizarFornecedor(Dataset &fornecedores, const QString &cgc)
{
    if (!fornecedores.isActive())
        if (Status s = fornecedores.open(); !s)
            return s.error();
    return fornecedores.locate(QString(c::CGC), {cgc});
}

ComparacaoFornecedor CompararFornecedor(const DadosFornecedor &gravado, const DadosFornecedor &novo)
{
    ComparacaoFornecedor r;
    for (const CampoRegistro0150 &campo : kCamposRegistrados)
        if (gravado.*campo.membro != novo.*campo.membro)
            r.alteracoes.push_back({QString::fromLatin1(campo.numero), gravado.*campo.membro});
    r.perguntar = !r.alteracoes.empty();
    for (const auto membro : kSoPerguntam)
        r.perguntar = r.perguntar || gravado.*membro != novo.*membro;
    return r;
}

Status GravarFornecedor(const TabelasFornecedor &t, const DadosFornecedor &dados, std::optional<QDate> dataAlteracao)
{
    platform::db::Table &forn = *t.fornecedores;
    auto achado = LocalizarFornecedor(forn, dados.cgc);
    if (!achado)
        return achado.error();

    platform::db::Transaction transForn(forn);
    if (!transForn.status())
        return transForn.status();

    if (!*achado) {
        if (Status s = forn.append(); !s)
            return s;
        EscreverFornecedor(forn, dados);
        if (Status s = forn.post(); !s) {
            platform::logFailure(forn.cancel(), QStringLiteral("Cancelando a inclusão do participante"));
            return s;
        }
        return transForn.commit();
    }

    const DadosFornecedor gravado = LerFornecedor(forn);
    std::optional<platform::db::Transaction> transAlt;
    if (dataAlteracao && dataAlteracao->isValid() && t.alteracoes) {
        const ComparacaoFornecedor comp = CompararFornecedor(gravado, dados);
        platform::db::Table &alt = *t.alteracoes;
        if (!alt.isActive())
            if (Status s = alt.open(); !s)
                return s;
        if (!comp.alteracoes.empty()) {
            transAlt.emplace(alt);
            if (!transAlt->status())
                return transAlt->status();
        }
        for (const AlteracaoFornecedor &a : comp.alteracoes) {
            // Mesma data e mesmo campo: a linha do dia já guarda o conteúdo anterior a
            // todas as mudanças daquele dia, e fica.
            auto existe = alt.locate(QString(c::CNPJ) + u';' + QString(c::Dt_Alt) + u';'
                                         + QString(c::Nr_Campo),
                                     {dados.cgc, *dataAlteracao, a.campo});
            if (!existe)
                return existe.error();
            if (*existe)
                continue;
            if (Status s = alt.append(); !s)
                return s;
            gravarCampo(alt, c::CNPJ, dados.cgc);
            alt.field(QString(c::Dt_Alt)).setValue(*dataAlteracao);
            gravarCampo(alt, c::Nr_Campo, a.campo);
            gravarCampo(alt, c::Cont_Ant, a.anterior);
            if (Status s = alt.post(); !s) {
                platform::logFailure(alt.cancel(), QStringLiteral("Cancelando a alteração do participante"));
                return s;
            }
        }
    }

    if (Status s = forn.edit(); !s)
        return s;
    EscreverFornecedor(forn, dados);
    if (Status s = forn.post(); !s) {
        platform::logFailure(forn.cancel(), QStringLiteral("Cancelando a alteração do participante"));
        return s;
    }
    return confirmarJuntas(transForn, transAlt ? &*transAlt : nullptr);
}

QString RecusaContaUnica(const QString &conta)
{
    if (conta.size() != 9)
        return QStringLiteral("A conta deve ser informada com nove dígitos no formato XXX.XXX-X.");
    return {};
}

namespace {

// Percorre todas as linhas do começo ao fim e grava as que `mudar` alterou.
template <typename Mudar>
Result<int> percorrerFornecedores(Dataset &f, Mudar mudar)
{
    int mudadas = 0;
    if (Status s = f.first(); !s)
        return s.error();
    while (!f.eof()) {
        if (Status s = f.edit(); !s)
            return s.error();
        if (mudar(f)) {
            if (Status s = f.post(); !s) {
                platform::logFailure(f.cancel(), QStringLiteral("Cancelando a correção do participante"));
                return s.error();
            }
            ++mudadas;
        } else if (Status s = f.cancel(); !s) {
            return s.error();
        }
        if (Status s = f.next(); !s)
            return s.error();
    }
    return mudadas;
}

} // namespace

Status GravarContaUnica(Dataset &f, const QString &campo, const QString &conta)
{
    auto r = percorrerFornecedores(f, [&](Dataset &ds) {
        ds.field(campo).setAsString(conta);
        return true;
    });
    if (!r)
        return r.error();
    return {};
}

Result<int> PreencherPaisNacionais(Dataset &f)
{
    return percorrerFornecedores(f, [](Dataset &ds) {
        const QString uf = textoCampo(ds, c::Estado).toUpper();
        const QString pais = textoCampo(ds, c::Pais);
        if (!textoCampo(ds, c::Cod_Pais).isEmpty() || uf == u"EX" || uf == u"II")
            return false;
        if (!pais.isEmpty() && pais.toUpper() != u"BRASIL")
            return false;
        gravarCampo(ds, c::Cod_Pais, QStringLiteral("1058"));
        gravarCampo(ds, c::Pais, QStringLiteral("BRASIL"));
        return true;
    });
}

QString PrefixoIbgeDaUf(const QString &uf)
{
    static const QHash<QString, QString> prefixos = {
        {QStringLiteral("RO"), QStringLiteral("11")}, {QStringLiteral("AC"), QStringLiteral("12")},
        {QStringLiteral("AM"), QStringLiteral("13")}, {QStringLiteral("RR"), QStringLiteral("14")},
        {QStringLiteral("PA"), QStringLiteral("15")}, {QStringLiteral("AP"), QStringLiteral("16")},
        {QStringLiteral("TO"), QStringLiteral("17")}, {QStringLiteral("MA"), QStringLiteral("21")},
        {QStringLiteral("PI"), QStringLiteral("22")}, {QStringLiteral("CE"), QStringLiteral("23")},
        {QStringLiteral("RN"), QStringLiteral("24")}, {QStringLiteral("PB"), QStringLiteral("25")},
        {QStringLiteral("PE"), QStringLiteral("26")}, {QStringLiteral("AL"), QStringLiteral("27")},
        {QStringLiteral("SE"), QStringLiteral("28")}, {QStringLiteral("BA"), QStringLiteral("29")},
        {QStringLiteral("MG"), QStringLiteral("31")}, {QStringLiteral("ES"), QStringLiteral("32")},
        {QStringLiteral("RJ"), QStringLiteral("33")}, {QStringLiteral("SP"), QStringLiteral("35")},
        {QStringLiteral("PR"), QStringLiteral("41")}, {QStringLiteral("SC"), QStringLiteral("42")},
        {QStringLiteral("RS"), QStringLiteral("43")}, {QStringLiteral("MS"), QStringLiteral("50")},
        {QStringLiteral("MT"), QStringLiteral("51")}, {QStringLiteral("GO"), QStringLiteral("52")},
        {QStringLiteral("DF"), QStringLiteral("53")},
    };
    return prefixos.value(uf.toUpper());
}

Result<PreenchimentoMunicipios> PreencherCodigosMunicipio(Dataset &f, Dataset &municipios)
{
    // Nome em maiúsculas + prefixo IBGE da UF → código; o primeiro de cada par vale.
    QHash<QString, QString> codigos;
    if (!municipios.isActive())
        if (Status s = municipios.open(); !s)
            return s.error();
    if (Status s = municipios.first(); !s)
        return s.error();
    while (!municipios.eof()) {
        const QString codigo = textoCampo(municipios, c::CoMunicipio);
        const QString chave = textoCampo(municipios, c::NoMunicipio).toUpper() + u'|' + codigo.left(2);
        if (!codigos.contains(chave))
            codigos.insert(chave, codigo);
        if (Status s = municipios.next(); !s)
            return s.error();
    }

    PreenchimentoMunicipios r;
    auto feitos = percorrerFornecedores(f, [&](Dataset &ds) {
        const QString nome = textoCampo(ds, c::Munp);
        if (!textoCampo(ds, c::Cod_Mun).isEmpty() || nome.isEmpty())
            return false;
        const QString uf = textoCampo(ds, c::Estado);
        const QString codigo = codigos.value(nome.toUpper() + u'|' + PrefixoIbgeDaUf(uf));
        if (codigo.isEmpty()) {
            r.naoEncontrados << nome + QStringLiteral(" - ") + uf;
            return false;
        }
        gravarCampo(ds, c::Cod_Mun, codigo);
        return true;
    });
    if (!feitos)
        return feitos.error();
    r.preenchidos = *feitos;
    return r;
}

QString PrefixoCnpjPontuado(const QString &digitos)
{
    static constexpr int kPontuacaoApos[] = {2, 5, 8, 12};
    static constexpr char16_t kSinais[] = {u'.', u'.', u'/', u'-'};
    QString r;
    QString d;
    for (const QChar ch : digitos)
        if (ch >= u'0' && ch <= u'9')
            d += ch;
    for (int i = 0; i < d.size() && i < 14; ++i) {
        for (int k = 0; k < 4; ++k)
            if (i == kPontuacaoApos[k])
                r += QChar(kSinais[k]);
        r += d.at(i);
    }
    return r;
}

Result<bool> LocalizarPeloComeco(Dataset &f, const QString &campo, const QString &texto)
{
    if (texto.isEmpty())
        return false;
    platform::db::LocateOptions opcoes;
    opcoes.partialKey = true;
    return f.locate(campo, {texto}, opcoes);
}

} // namespace fiscal::cadastros
