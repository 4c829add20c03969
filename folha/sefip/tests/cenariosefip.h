// A pequena empresa dos testes da SEFIP gravada nas tabelas da folha de uma pasta:
// o escritório, a empresa 0001 com quatro funcionários da competência 03/24 (um
// admitido no mês, uma demitida no mês, uma em licença-maternidade) e um demitido
// antes, um sócio com pró-labore, um autônomo com serviços, um tomador com duas
// alocações, a GPS e as informações adicionais do mês; e a empresa 0002, sem a
// tabela de fechamento.
#pragma once

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"

#include <QDate>
#include <QDir>

namespace folha::sefip::testes {

namespace cf = folha::campos;
using folha::testes::CriarArquivoFolha;
using folha::testes::GravarRegistro;
using V = std::vector<std::pair<QString, QVariant>>;

inline void CriarCenarioSefip(platform::db::Session &s, const QString &pasta)
{
    const QString pe = QDir(pasta).filePath(QStringLiteral("0001"));
    QDir().mkpath(pe);
    for (const char *t : {"CONTADOR.DB", "EMPRESAS.DB", "FUNC.DB", "AFASTAM.DB", "SOCIOS.DB", "AUTON.DB", "FOLHPROL.DB",
                          "FOLHSERV.DB", "CTRCED.DB", "SEFIPADI.DB"})
        CriarArquivoFolha(pasta, t, QString::fromLatin1(t));
    CriarArquivoFolha(pe, "FECH.DB", QStringLiteral("Fech0001.DB"));
    CriarArquivoFolha(pe, "TOMA.DB", QStringLiteral("Toma0001.DB"));
    CriarArquivoFolha(pe, "ALOC.DB", QStringLiteral("Aloc0001.DB"));
    CriarArquivoFolha(pe, "PSAC.DB", QStringLiteral("PSAC0001.DB"));

    GravarRegistro(s, pasta, QStringLiteral("CONTADOR.DB"),
                   V{{cf::Razao_Social, u"Escritório Contábil Ágil Ltda"_qs}, {cf::Endereco, u"Rua das Flores"_qs},
                     {cf::Numero, u"100"_qs}, {cf::Complemento, u"Sala 2"_qs}, {cf::Bairro, u"Centro"_qs},
                     {cf::Cidade, u"São Paulo"_qs}, {cf::Cep, u"01001000"_qs}, {cf::Estado, u"SP"_qs},
                     {cf::Telefone, u"1133334444"_qs}, {cf::CGC_CEI, u"11222333000181"_qs},
                     {cf::Nome_do_Contabilista, u"José da Silva"_qs}, {cf::TipodeInscricaoResp, u"1"_qs}});
    const auto empresa = [&](const QString &codigo, const QString &razao, const QString &cnpj) {
        GravarRegistro(s, pasta, QStringLiteral("EMPRESAS.DB"),
                       V{{cf::Codigo, codigo}, {cf::Razao_Social, razao}, {cf::Endereco, u"Av. Brasil"_qs},
                         {cf::Numero, u"1500"_qs}, {cf::Complemento, QString()}, {cf::Bairro, u"Jardim América"_qs},
                         {cf::Municipio, u"Ribeirão Preto"_qs}, {cf::UF, u"SP"_qs}, {cf::Cep, u"14020000"_qs},
                         {cf::Telefone, u"1636251234"_qs}, {cf::TipodeInscricaoResp, u"1"_qs}, {cf::CGC_MF, cnpj},
                         {cf::CodigoGps, u"2100"_qs}, {cf::CodRecSefip, u"115"_qs}, {cf::FGTS_em_disquete, true},
                         {cf::CNAE7, u"1091102"_qs}, {cf::Percentual_de_SAT, u"2"_qs},
                         {cf::FGTS_Cod_Central_Rec, u"1"_qs}, {cf::Empresa_optante_Simples, false},
                         {cf::Codigo_FPAS, u"507"_qs}, {cf::Codigo_Terceiros, u"115"_qs},
                         {cf::IndicadorAlteracaoEnd, false}, {cf::IndicadorAlteracaoCnae, false}});
    };
    empresa(u"0001"_qs, u"Padaria  Pão Quente  Ltda"_qs, u"11444777000161"_qs);
    empresa(u"0002"_qs, u"Mercearia Sem Fechamento"_qs, u"34028316000103"_qs);

    const auto func = [&](const QString &codigo, const QString &nome, const QString &pis, const QDate &admissao,
                          const QDate &demissao, const QString &situacao, const QDate &maternidadeDe, bool indicativo) {
        GravarRegistro(s, pasta, QStringLiteral("FUNC.DB"),
                       V{{cf::Codigo_da_empresa, u"0001"_qs}, {cf::Codigo_do_funcionario, codigo},
                         {cf::Nome, nome.left(30)}, {cf::NomeCompleto, nome}, {cf::PIS_PASEP, pis},
                         {cf::Data_de_admissao, admissao}, {cf::Data_de_demissao, demissao},
                         {cf::Situacao, situacao}, {cf::Tipo_FGTS, u"01"_qs}, {cf::Carteira_Profissional, u"12345"_qs},
                         {cf::Serie_da_CTPS, u"12"_qs}, {cf::NovoCBO, u"848305"_qs},
                         {cf::Data_da_opcao, admissao}, {cf::Data_de_nascimento, QDate(1990, 5, 17)},
                         {cf::Salario_maternidade_de, maternidadeDe}, {cf::IndicativoRecFgts, indicativo}});
    };
    func(u"0001"_qs, u"Ana Cláudia Souza"_qs, u"12011223344"_qs, QDate(2020, 2, 10), {}, u"01"_qs, {}, false);
    func(u"0002"_qs, u"Bruno Ávila"_qs, u"12022334455"_qs, QDate(2024, 3, 4), {}, u"01"_qs, {}, false);
    func(u"0003"_qs, u"Carla Mendes"_qs, u"12033445566"_qs, QDate(2019, 8, 1), QDate(2024, 3, 20), u"01"_qs, {}, true);
    func(u"0004"_qs, u"Daniela Ferreira"_qs, u"12044556677"_qs, QDate(2021, 6, 1), {}, u"05"_qs, QDate(2024, 2, 1),
         false);
    func(u"0005"_qs, u"Eduardo Lima"_qs, u"12055667788"_qs, QDate(2018, 1, 2), QDate(2024, 1, 15), u"01"_qs, {}, false);

    GravarRegistro(s, pasta, QStringLiteral("AFASTAM.DB"),
                   V{{cf::CodgEmpr, u"0001"_qs}, {cf::CodgFunc, u"0003"_qs}, {cf::CodMovFgts, u"I1"_qs},
                     {cf::IndicativoRecFgts, true}});
    GravarRegistro(s, pasta, QStringLiteral("AFASTAM.DB"),
                   V{{cf::CodgEmpr, u"0001"_qs}, {cf::CodgFunc, u"0004"_qs}, {cf::CodMovFgts, u"Q1"_qs},
                     {cf::SalarioMaternidadeDe, QDate(2024, 2, 1)}, {cf::SalarioMaternidadeA, QDate(2024, 5, 30)}});

    const auto fech = [&](const QString &comp, const QString &codigo, double fgts, double inss, double familia,
                          double maternidade, QVariant parc1, QVariant parc2) {
        GravarRegistro(s, pe, QStringLiteral("Fech0001.DB"),
                       V{{cf::Competencia_SemAcento, comp}, {cf::Codigo_do_funcionario_SemAcento, codigo},
                         {cf::BC_FGTS, fgts}, {cf::BC_RAIS, fgts}, {cf::BC_INSS, inss}, {cf::Valor_Salario_Familia, familia},
                         {cf::Salario_Maternidade, maternidade}, {cf::C13o_Salario_1a_Parcela, parc1},
                         {cf::C13o_Salario_2a_Parcela, parc2}});
    };
    fech(u"02/24"_qs, u"0001"_qs, 2000, 2000, 0, 0, {}, {});
    fech(u"03/24"_qs, u"0001"_qs, 2000, 2000, 62.04, 0, {}, {});
    fech(u"03/24"_qs, u"0002"_qs, 1500.5, 1500.5, 0, 0, {}, {});
    fech(u"03/24"_qs, u"0003"_qs, 1800, 2100, 0, 0, 0.0, 450.0);
    fech(u"03/24"_qs, u"0004"_qs, 2500, 0, 0, 2500, {}, {});

    GravarRegistro(s, pasta, QStringLiteral("SOCIOS.DB"),
                   V{{cf::Codigo_da_empresa, u"0001"_qs}, {cf::Nome_Socio, u"Fábio Rocha"_qs},
                     {cf::No_Insc_INSS, u"10012345678"_qs}, {cf::Data_p_pagto_do_socio, QDate(2015, 1, 5)},
                     {cf::NovoCBO, u"121010"_qs}, {cf::Categoria, u"11"_qs}, {cf::Ocorrencia, u"05"_qs}});
    GravarRegistro(s, pasta, QStringLiteral("FOLHPROL.DB"),
                   V{{cf::Codigo_da_empresa_SemAcento, u"0001"_qs}, {cf::Competencia_SemAcento, u"03/24"_qs},
                     {cf::Nome, u"Fábio Rocha"_qs}, {cf::Valor_Bruto, 5000.0}, {cf::I_N_S_S, 300.0}});
    GravarRegistro(s, pasta, QStringLiteral("AUTON.DB"),
                   V{{cf::Codigo_da_empresa, u"0001"_qs}, {cf::Nome_do_Autonomo, u"Gustavo Pereira"_qs},
                     {cf::No_Insc_INSS, u"10987654321"_qs}, {cf::NovoCBO, u"715505"_qs}, {cf::Categoria, u"13"_qs},
                     {cf::Ocorrencia, QString()}, {cf::CodMov, u"N2"_qs}, {cf::AfastDe, QDate(2024, 3, 28)}});
    GravarRegistro(s, pasta, QStringLiteral("FOLHSERV.DB"),
                   V{{cf::Codigo_da_empresa_SemAcento, u"0001"_qs}, {cf::Competencia_SemAcento, u"03/24"_qs},
                     {cf::Nome, u"Gustavo Pereira"_qs}, {cf::Servicos, 1200.0}, {cf::Carne_I_N_S_S, 132.0}});

    GravarRegistro(s, pe, QStringLiteral("Toma0001.DB"),
                   V{{cf::Competencia_SemAcento, u"03/24"_qs}, {cf::Codigo_SemAcento, u"0001"_qs},
                     {cf::CnpjCei, u"06990590000123"_qs}, {cf::RazaoSocial, u"Construtora Alfa S/A"_qs},
                     {cf::SalFam, 0.0}, {cf::ContribDescEmpreg, 0.0}, {cf::VlrDevidoInss13, -10.0},
                     {cf::VlrRetencao, 363.0}, {cf::FaturasEmitidasTom, 3300.0}, {cf::ExportarRegistro21, u"S"_qs},
                     {cf::CompensacaoVlrCorrigido, 100.0}, {cf::CompensacaoPerInic, u"01/24"_qs},
                     {cf::CompensacaoPerFinl, u"02/24"_qs}, {cf::RecCompAntVlrInss, 0.0},
                     {cf::RecCompAntVlrTerceiros, 0.0}});
    for (const auto &[codigo, remun] : {std::pair{u"0002"_qs, 1500.5}, std::pair{u"0003"_qs, 1800.0}})
        GravarRegistro(s, pe, QStringLiteral("Aloc0001.DB"),
                       V{{cf::Competencia_SemAcento, u"03/24"_qs}, {cf::Codigo_SemAcento, u"0001"_qs},
                         {cf::CodFunc, codigo}, {cf::RemunSem13, remun}, {cf::Remun13, 0.0},
                         {cf::BCInssEmpregAfastado, 0.0}});
    GravarRegistro(s, pasta, QStringLiteral("CTRCED.DB"),
                   V{{cf::Codigo_SemAcento, u"0001"_qs}, {cf::RazaoSocial, u"Construtora Alfa S/A"_qs},
                     {cf::Endereco_SemAcento, u"Rua Sete de Setembro, 77"_qs}, {cf::Bairro, u"Centro"_qs},
                     {cf::Cep, u"14010000"_qs}, {cf::Municipio_SemAcento, u"Ribeirão Preto"_qs}, {cf::UF, u"SP"_qs},
                     {cf::CodigoPagamentoGps, u"2208"_qs}});
    GravarRegistro(s, pe, QStringLiteral("PSAC0001.DB"),
                   V{{cf::Data, QDate(2024, 3, 31)}, {cf::Segurados, 600.0}, {cf::Empresa, 1500.0},
                     {cf::Terceiros, 300.0}, {cf::Total_liquido, 2400.0}, {cf::SSegurados, 650.0},
                     {cf::SEmpresa, 1600.0}, {cf::STerceiros, 320.0}, {cf::STotal_Liquido, 2570.0}});
    GravarRegistro(s, pasta, QStringLiteral("SEFIPADI.DB"),
                   V{{cf::CodigoEmpresa, u"0001"_qs}, {cf::Competencia_SemAcento, u"03/24"_qs},
                     {cf::DataCompetencia, QDate(2024, 3, 31)}, {cf::Deducao13SalMaternidade, 0.0},
                     {cf::ReceitaEvento, 0.0}, {cf::ComercProdRuralPF, 0.0}, {cf::ComercProdRuralPJ, 0.0}});
}

} // namespace folha::sefip::testes
