#include "folha/importacaosefip/leiturasefipre.h"

#include "common/tabelas/camposfolha.h"
#include "platform/plain/cp1252.h"

#include <QDate>

#include <optional>

namespace folha::importacaosefip {

namespace cf = folha::campos;

namespace {

constexpr int kLargura = 360;

// Campo de posições 1-based [inicio, fim].
QString pos(const QString &linha, int inicio, int fim) { return linha.mid(inicio - 1, fim - inicio + 1); }

struct Leitor {
    const QString &linha;
    QString erro;

    // Data DDMMAAAA; vazia quando as duas primeiras posições estão em branco.
    std::optional<QVariant> data(int inicio, const QString &nome)
    {
        const QString t = pos(linha, inicio, inicio + 7);
        if (pos(linha, inicio, inicio + 1).trimmed().isEmpty())
            return QVariant();
        const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
        if (!d.isValid()) {
            erro = QStringLiteral("%1 inválida (%2)").arg(nome, t);
            return std::nullopt;
        }
        return QVariant(d);
    }
    // Valor de 15 algarismos com duas casas implícitas.
    std::optional<QVariant> valor(int inicio, const QString &nome)
    {
        const QString t = pos(linha, inicio, inicio + 14);
        bool ok = t.size() == 15;
        for (const QChar c : t)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok) {
            erro = QStringLiteral("%1 inválido (%2)").arg(nome, t);
            return std::nullopt;
        }
        return QVariant(t.left(13).toLongLong() + t.right(2).toInt() / 100.0);
    }
};

QString motivo(int linha, const QString &texto) { return QStringLiteral("Linha %1: %2").arg(linha).arg(texto); }

std::optional<ValoresCampos> empresa(const QString &l)
{
    const QString sat = pos(l, 215, 215) + QLatin1Char(',') + pos(l, 216, 216);
    return ValoresCampos{{cf::TipodeInscricaoResp, pos(l, 3, 3)},
                         {cf::CGC_MF, pos(l, 4, 17).trimmed()},
                         {cf::Razao_Social, pos(l, 54, 93).trimmed()},
                         {cf::Endereco, pos(l, 94, 143).trimmed()},
                         {cf::Bairro, pos(l, 144, 163).trimmed()},
                         {cf::Cep, pos(l, 164, 171).trimmed()},
                         {cf::Municipio, pos(l, 172, 191).trimmed()},
                         {cf::UF, pos(l, 192, 193).trimmed()},
                         {cf::Telefone, pos(l, 194, 205).trimmed()},
                         {cf::CNAE7, pos(l, 207, 213).trimmed()},
                         {cf::Percentual_de_SAT, sat},
                         {cf::FGTS_Cod_Central_Rec, pos(l, 217, 217).trimmed()},
                         {cf::Empresa_optante_Simples, pos(l, 218, 218) == QStringLiteral("2")},
                         {cf::Codigo_FPAS, pos(l, 219, 221).trimmed()},
                         {cf::Codigo_Terceiros, pos(l, 222, 225).trimmed()},
                         {cf::CodigoGps, pos(l, 226, 229).trimmed()},
                         {cf::IndicadorAlteracaoEnd, false},
                         {cf::IndicadorAlteracaoCnae, false}};
}

enum class Tipo { Empregado, Socio, Autonomo, Outro };

Tipo tipoDaCategoria(const QString &categoria)
{
    if (categoria == QStringLiteral("01") || categoria.trimmed().isEmpty())
        return Tipo::Empregado;
    if (categoria == QStringLiteral("11"))
        return Tipo::Socio;
    if (categoria == QStringLiteral("13"))
        return Tipo::Autonomo;
    return Tipo::Outro;
}

// Os valores do trabalhador; nullopt com o motivo em `leitor.erro`.
std::optional<ValoresCampos> trabalhador(Leitor &leitor, Tipo tipo)
{
    const QString &l = leitor.linha;
    ValoresCampos v;
    const QString nome = pos(l, 54, 123).trimmed();
    const auto nascimento = leitor.data(155, cf::Data_de_nascimento);
    const auto remuneracao = leitor.valor(168, QStringLiteral("Valor da remuneração"));
    if (!nascimento || !remuneracao)
        return std::nullopt;
    const QString cbo = pos(l, 163, 167).trimmed();
    const QString classe = pos(l, 198, 199);
    if (tipo == Tipo::Empregado) {
        const auto admissao = leitor.data(44, cf::Data_de_admissao);
        const auto opcao = leitor.data(147, cf::Data_da_opcao);
        if (!admissao || !opcao)
            return std::nullopt;
        v = {{cf::PIS_PASEP, pos(l, 33, 43).trimmed()},
             {cf::Data_de_admissao, *admissao},
             {cf::Tipo_FGTS, pos(l, 52, 53).trimmed()},
             {cf::Nome, nome.left(30)},
             {cf::Carteira_Profissional, pos(l, 135, 141).trimmed()},
             {cf::Serie_da_CTPS, pos(l, 142, 146).trimmed()},
             {cf::Data_da_opcao, *opcao},
             {cf::Data_de_nascimento, *nascimento},
             {cf::CBO, cbo},
             {cf::Salario_Base, *remuneracao},
             {cf::Salario_Contratual, *remuneracao},
             {cf::OcorrenciaFgts, pos(l, 200, 201).trimmed()}};
        return v;
    }
    v.emplace_back(cf::No_Insc_INSS, pos(l, 33, 43).trimmed());
    if (tipo == Tipo::Socio) {
        const auto pagamento = leitor.data(44, cf::Data_p_pagto_do_socio);
        if (!pagamento)
            return std::nullopt;
        v.emplace_back(cf::Data_p_pagto_do_socio, *pagamento);
        v.emplace_back(cf::Nome_Socio, nome.left(30));
        v.emplace_back(cf::Valor_Retirada, *remuneracao);
    } else {
        v.emplace_back(cf::Nome_do_Autonomo, nome.left(30));
        v.emplace_back(cf::Valor_do_Servico, *remuneracao);
    }
    v.emplace_back(cf::Data_de_nascimento, *nascimento);
    v.emplace_back(cf::CBO, cbo);
    if (classe.size() == 2 && !classe.contains(QLatin1Char(' '))) {
        bool ok = false;
        const int c = classe.toInt(&ok);
        if (!ok) {
            leitor.erro = QStringLiteral("Classe INSS inválida (%1)").arg(classe);
            return std::nullopt;
        }
        v.emplace_back(cf::Classe_INSS, c);
    }
    return v;
}

} // namespace

platform::Result<ArquivoSefipLido> LerArquivoSefipRe(const QByteArray &bytes)
{
    const QString texto = QString::fromStdString(platform::text::cp1252ToUtf8(std::string_view(bytes.data(), bytes.size())));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    if (linhas.size() <= 1)
        return platform::makeError(QStringLiteral("Arquivo Sefip não possui registro a ser importado."));

    ArquivoSefipLido r;
    bool empresaRecusada = false;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString &l = linhas[i];
        const int numero = static_cast<int>(i + 1);
        const QString registro = l.left(2);
        if (registro != QStringLiteral("10") && registro != QStringLiteral("30")) {
            ++r.outrosRegistros;
            continue;
        }
        if (l.size() < kLargura) {
            r.recusadas << motivo(numero, QStringLiteral("registro %1 com %2 caracteres; o leiaute pede %3")
                                              .arg(registro).arg(l.size()).arg(kLargura));
            if (registro == QStringLiteral("10"))
                empresaRecusada = true;
            continue;
        }
        if (registro == QStringLiteral("10")) {
            r.empresas.push_back({numero, *empresa(l), {}, {}, {}});
            empresaRecusada = false;
            continue;
        }
        const Tipo tipo = tipoDaCategoria(pos(l, 52, 53));
        if (tipo == Tipo::Outro) {
            ++r.outrasCategorias;
            continue;
        }
        if (r.empresas.empty() || empresaRecusada) {
            r.recusadas << motivo(numero, QStringLiteral("trabalhador sem a empresa (registro 10) antes dele"));
            continue;
        }
        Leitor leitor{l, {}};
        auto valores = trabalhador(leitor, tipo);
        if (!valores) {
            r.recusadas << motivo(numero, leitor.erro);
            continue;
        }
        EmpresaLida &e = r.empresas.back();
        auto &destino = tipo == Tipo::Empregado ? e.empregados : tipo == Tipo::Socio ? e.socios : e.autonomos;
        destino.push_back({numero, std::move(*valores)});
    }
    return r;
}

QStringList ResumoDaLeitura(const ArquivoSefipLido &arquivo)
{
    QStringList resumo;
    if (!arquivo.recusadas.isEmpty())
        resumo << QStringLiteral("Linhas recusadas: %1").arg(arquivo.recusadas.size()) << arquivo.recusadas;
    if (arquivo.outrasCategorias > 0)
        resumo << QStringLiteral("Trabalhadores de outras categorias, não importados: %1").arg(arquivo.outrasCategorias);
    if (arquivo.outrosRegistros > 0)
        resumo << QStringLiteral("Linhas de outros registros, não importadas: %1").arg(arquivo.outrosRegistros);
    return resumo;
}

} // namespace folha::importacaosefip
