#include "folha/importacaosefip/leiturasefipre.h"

#include "common/tabelas/camposfolha.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

namespace folha::importacaosefip {
namespace {

namespace cf = folha::campos;

QByteArray bytesExemplo()
{
    QFile f(QStringLiteral(SEFIPRE_DADOS_TESTE "/sefip_importacao.re"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QVariant valorLido(const ValoresCampos &v, const QString &campo)
{
    for (const auto &[c, x] : v)
        if (c == campo)
            return x;
    return QStringLiteral("<ausente>");
}

TEST(LeituraSefipRe, EmpresasTrabalhadoresELinhasDeFora)
{
    const auto r = LerArquivoSefipRe(bytesExemplo());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->empresas.size(), 2u);
    const EmpresaLida &a = r->empresas[0];
    EXPECT_EQ(a.linha, 2);
    EXPECT_EQ(valorLido(a.valores, cf::CGC_MF).toString(), u"11444777000161"_qs);
    EXPECT_EQ(valorLido(a.valores, cf::Percentual_de_SAT).toString(), u"2,0"_qs);
    EXPECT_TRUE(valorLido(a.valores, cf::Empresa_optante_Simples).toBool());
    EXPECT_EQ(valorLido(a.valores, cf::Codigo_Terceiros).toString(), u"0115"_qs);
    ASSERT_EQ(a.empregados.size(), 1u);
    ASSERT_EQ(a.socios.size(), 1u);
    ASSERT_EQ(a.autonomos.size(), 1u);
    const ValoresCampos &e = a.empregados[0].valores;
    EXPECT_EQ(valorLido(e, cf::Nome).toString(), u"ANTONIO FERREIRA DA SILVA SOBR"_qs);
    EXPECT_EQ(valorLido(e, cf::Data_de_admissao).toDate(), QDate(2020, 2, 1));
    EXPECT_DOUBLE_EQ(valorLido(e, cf::Salario_Base).toDouble(), 1234.56);
    EXPECT_EQ(valorLido(e, cf::OcorrenciaFgts).toString(), u"05"_qs);
    EXPECT_EQ(valorLido(a.socios[0].valores, cf::Classe_INSS).toInt(), 7);
    EXPECT_EQ(valorLido(a.socios[0].valores, cf::Data_p_pagto_do_socio).toDate(), QDate(2021, 3, 15));
    EXPECT_DOUBLE_EQ(valorLido(a.autonomos[0].valores, cf::Valor_do_Servico).toDouble(), 800.0);

    const EmpresaLida &b = r->empresas[1];
    EXPECT_EQ(valorLido(b.valores, cf::Percentual_de_SAT).toString(), u"3,0"_qs);
    EXPECT_FALSE(valorLido(b.valores, cf::Empresa_optante_Simples).toBool());
    ASSERT_EQ(b.empregados.size(), 1u);
    EXPECT_TRUE(valorLido(b.empregados[0].valores, cf::Data_de_admissao).isNull());

    EXPECT_EQ(r->recusadas, (QStringList{u"Linha 7: Data de admissão inválida (31022024)"_qs,
                                         u"Linha 9: Valor da remuneração inválido (00000000012345A)"_qs}));
    EXPECT_EQ(r->outrasCategorias, 1);
    EXPECT_EQ(r->outrosRegistros, 1);
    EXPECT_EQ(ResumoDaLeitura(*r),
              (QStringList{u"Linhas recusadas: 2"_qs, r->recusadas[0], r->recusadas[1],
                           u"Trabalhadores de outras categorias, não importados: 1"_qs,
                           u"Linhas de outros registros, não importadas: 1"_qs}));
}

TEST(LeituraSefipRe, ArquivoSemRegistrosLinhaCurtaETrabalhadorSemEmpresa)
{
    const QByteArray cabecalho = QByteArray("00").leftJustified(359, ' ') + "*\r\n";
    EXPECT_EQ(LerArquivoSefipRe(cabecalho).error().message, u"Arquivo Sefip não possui registro a ser importado."_qs);
    EXPECT_FALSE(LerArquivoSefipRe({}).ok());

    const QByteArray trabalhador = QByteArray("30").leftJustified(359, ' ') + "*\r\n";
    const auto r = LerArquivoSefipRe(cabecalho + trabalhador + "10 curta\r\n" + trabalhador);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->empresas.empty());
    EXPECT_EQ(r->recusadas.size(), 3);
    EXPECT_TRUE(r->recusadas[1].startsWith(u"Linha 3: registro 10 com 8 caracteres"_qs));
}

} // namespace
} // namespace folha::importacaosefip
