// A pequena empresa dos testes da GRRF e do CAGED gravada nas tabelas da folha de
// uma pasta: o escritório, a empresa 0001 com um admitido e um demitido em 03/24
// (com rescisão, folha de rescisão e guia calculada), um demitido antes e um ativo;
// a empresa 0002 com a mesma inscrição da 0001 e a 0003 sem movimento.
#pragma once

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"

#include <QDate>
#include <QDir>

namespace folha::grrf::testes {

namespace cf = folha::campos;
using folha::testes::CriarArquivoFolha;
using folha::testes::GravarRegistro;
using V = std::vector<std::pair<QString, QVariant>>;

inline void CriarEmpresaGrrf(platform::db::Session &s, const QString &pasta, const QString &codigo,
                             const QString &razao, const QString &cnpj, const QString &telefone)
{
    GravarRegistro(s, pasta, QStringLiteral("EMPRESAS.DB"),
                   V{{cf::Codigo, codigo}, {cf::Razao_Social, razao}, {cf::Endereco, u"Av. Brasil"_qs},
                     {cf::Numero, u"1500"_qs}, {cf::Complemento, u"Loja 3"_qs}, {cf::Bairro, u"Jardim América"_qs},
                     {cf::Municipio, u"Ribeirão Preto"_qs}, {cf::UF, u"SP"_qs}, {cf::Cep, u"14020000"_qs},
                     {cf::Telefone, telefone}, {cf::TipodeInscricaoResp, u"1"_qs}, {cf::CGC_MF, cnpj},
                     {cf::FGTS_em_disquete, true}, {cf::CNAE7, u"1091102"_qs}, {cf::Empresa_optante_Simples, true},
                     {cf::Codigo_FPAS, u"507"_qs}, {cf::Porte_da_empresa, u"3"_qs},
                     {cf::CAGED_Primeira_Declaracao, u"2"_qs}, {cf::CAGED_Alteracao, u"1"_qs}});
}

inline void CriarCenarioGrrf(platform::db::Session &s, const QString &pasta)
{
    const QString pe = QDir(pasta).filePath(QStringLiteral("0001"));
    QDir().mkpath(pe);
    for (const char *t : {"CONTADOR.DB", "EMPRESAS.DB", "FUNC.DB", "AFASTAM.DB", "GRFC.DB", "GRFC_R00.DB",
                          "GRFC_R10.DB", "GRFC_R40.DB", "GRFC_R90.DB", "SALALTR.DB", "CAGEDA.DB", "CAGEDB.DB", "CAGEDC.DB"})
        CriarArquivoFolha(pasta, t, QString::fromLatin1(t));
    CriarArquivoFolha(pe, "RESC.DB", QStringLiteral("Resc0001.DB"));
    CriarArquivoFolha(pe, "PAGR.DB", QStringLiteral("PagR0001.DB"));

    GravarRegistro(s, pasta, QStringLiteral("CONTADOR.DB"),
                   V{{cf::Razao_Social, u"Escritório Contábil Ágil & Filhos Ltda"_qs}, {cf::Endereco, u"Rua das Flores"_qs},
                     {cf::Numero, u"100"_qs}, {cf::Complemento, u"Sala 2"_qs}, {cf::Bairro, u"Centro"_qs},
                     {cf::Cidade, u"São Paulo"_qs}, {cf::Cep, u"01001000"_qs}, {cf::Estado, u"SP"_qs},
                     {cf::Telefone, u"(11) 3333-4444"_qs}, {cf::CGC_CEI, u"11222333000181"_qs},
                     {cf::Nome_do_Contabilista, u"José da Silva"_qs}, {cf::TipodeInscricaoResp, u"1"_qs}});
    CriarEmpresaGrrf(s, pasta, u"0001"_qs, u"Padaria Pão Quente Ltda"_qs, u"11444777000161"_qs, u"(16) 3625-1234"_qs);

    const auto func = [&](const QString &codigo, const QString &nome, const QString &pis, const QDate &admissao,
                          const QDate &demissao, const QString &situacao, const QString &instrucao) {
        GravarRegistro(s, pasta, QStringLiteral("FUNC.DB"),
                       V{{cf::Codigo_da_empresa, u"0001"_qs}, {cf::Codigo_do_funcionario, codigo},
                         {cf::Nome, nome.left(30)}, {cf::NomeCompleto, nome}, {cf::PIS_PASEP, pis},
                         {cf::Data_de_admissao, admissao}, {cf::Data_de_demissao, demissao},
                         {cf::Situacao, situacao}, {cf::Sexo_Masculino, codigo != u"0002"_qs},
                         {cf::Data_de_nascimento, QDate(1990, 5, 17)}, {cf::Data_da_opcao, admissao},
                         {cf::Tipo_FGTS, u"01"_qs}, {cf::Carteira_Profissional, u"1234"_qs},
                         {cf::Serie_da_CTPS, u"12"_qs}, {cf::UF_da_CTPS, u"SP"_qs}, {cf::Instrucao, instrucao},
                         {cf::Horas_semanais, u"44"_qs}, {cf::NovoCBO, u"411005"_qs}, {cf::CPF, u"12345678909"_qs},
                         {cf::CodMovFgts, u"XX"_qs}, {cf::CAGEDTipoMovimentacao, demissao.isValid() ? u"31"_qs : u"10"_qs},
                         {cf::RacaCor, u"8"_qs}, {cf::DeficienteFisico, u"2"_qs},
                         {cf::Salario_Base, 1234.56}});
    };
    func(u"0001"_qs, u"Antônio Ferreira"_qs, u"12345678901"_qs, QDate(2020, 2, 10), {}, u"01"_qs, u"7"_qs);
    func(u"0002"_qs, u"Maria da Conceição Souza"_qs, u"10987654321"_qs, QDate(2019, 8, 1), QDate(2024, 3, 15),
         u"02"_qs, u"A"_qs);
    func(u"0003"_qs, u"João Batista"_qs, u"11122233344"_qs, QDate(2024, 3, 4), {}, u"01"_qs, u"5"_qs);
    func(u"0004"_qs, u"Pedro Demitido Antes"_qs, u"55566677788"_qs, QDate(2018, 1, 2), QDate(2024, 1, 20),
         u"02"_qs, u"6"_qs);

    GravarRegistro(s, pasta, QStringLiteral("AFASTAM.DB"),
                   V{{cf::CodgEmpr, u"0001"_qs}, {cf::CodgFunc, u"0002"_qs}, {cf::CodMovFgts, u"I1"_qs},
                     {cf::AfastamentoDe, QDate(2024, 3, 15)}, {cf::AfastamentoA, QDate(2024, 3, 31)},
                     {cf::IndicativoRecFgts, false}});
    GravarRegistro(s, pe, QStringLiteral("Resc0001.DB"),
                   V{{cf::Competencia_SemAcento, u"03/24"_qs}, {u"Codigo do Funcionario"_qs, u"0002"_qs},
                     {cf::Data_do_Aviso_Previo, QDate(2024, 2, 14)}, {cf::Data_do_Afastamento, QDate(2024, 3, 15)},
                     {cf::Codigo_Saque, u"01"_qs}});
    GravarRegistro(s, pe, QStringLiteral("PagR0001.DB"),
                   V{{cf::Competencia_SemAcento, u"03/24"_qs}, {u"Codigo do funcionario"_qs, u"0002"_qs},
                     {cf::Codigo_rotina_mensal, u"77"_qs}});
    GravarRegistro(s, pasta, QStringLiteral("GRFC.DB"),
                   V{{cf::CodgEmpr, u"0001"_qs}, {cf::CodgFunc, u"0002"_qs}, {cf::MesAnteriorRescisao, 2100.0},
                     {cf::MesRescisao, 1050.5}, {cf::AvisoPrevioIndenizado, 0.0}, {cf::SaldoFinsRescisorios, 8000.0},
                     {cf::RMesRescisao, 84.04}});
}

} // namespace folha::grrf::testes
