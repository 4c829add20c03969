// As dez tabelas de entrada do exportador do MANAD/SINCO para os testes: criadas
// vazias pela shapelib, com os campos, tipos e larguras de um exportador plausível.
#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <initializer_list>

namespace fiscal::manad::testes {

struct CampoDbf {
    const char *nome;
    char tipo;
    int largura, decimais;
};

/// Cria a tabela como o exportador a deixa: vazia, com os campos dados.
inline void CriarDbf(const QString &arquivo, std::initializer_list<CampoDbf> campos)
{
    DBFHandle h = DBFCreate(QFile::encodeName(arquivo).constData());
    ASSERT_NE(h, nullptr);
    for (const CampoDbf &c : campos)
        ASSERT_GE(DBFAddNativeFieldType(h, c.nome, c.tipo, c.largura, c.decimais), 0) << c.nome;
    DBFClose(h);
}

/// As cinco tabelas da empresa e da contabilidade.
inline void CriarTabelasContabeis(const QString &pasta)
{
    CriarDbf(pasta + QStringLiteral("/Empresa.DBF"),
             {{"CNPJ", 'C', 14, 0}, {"CPF", 'C', 11, 0}, {"CEI", 'C', 14, 0}, {"UF", 'C', 2, 0}, {"NOME", 'C', 40, 0},
              {"IE", 'C', 14, 0}, {"COD_MUN", 'C', 7, 0}, {"IM", 'C', 14, 0}, {"SUFRAMA", 'C', 9, 0},
              {"IND_CENTR", 'C', 1, 0}, {"DT_INI", 'D', 8, 0}, {"DT_FIN", 'D', 8, 0}});
    CriarDbf(pasta + QStringLiteral("/Contador.dbf"),
             {{"CNPJ", 'C', 14, 0}, {"CPF", 'C', 11, 0}, {"CRC", 'C', 15, 0}, {"NOME", 'C', 40, 0},
              {"DT_INI", 'D', 8, 0}, {"DT_FIN", 'D', 8, 0}, {"END", 'C', 40, 0}, {"NUM", 'C', 6, 0},
              {"COMPL", 'C', 20, 0}, {"BAIRRO", 'C', 20, 0}, {"CEP", 'C', 8, 0}, {"UF", 'C', 2, 0}, {"CP", 'C', 6, 0},
              {"CEP_CP", 'C', 8, 0}, {"FONE", 'C', 12, 0}, {"FAX", 'C', 12, 0}, {"EMAIL", 'C', 40, 0}});
    CriarDbf(pasta + QStringLiteral("/Contas.dbf"),
             {{"DT_INC_ALT", 'D', 8, 0}, {"IND_NAT", 'C', 2, 0}, {"IND_GRP_CT", 'C', 1, 0}, {"NIVEL", 'N', 5, 0},
              {"COD_CTA", 'C', 20, 0}, {"NOME_CTA", 'C', 30, 0}, {"COD_GRP_CT", 'C', 20, 0},
              {"SALDO_INIC", 'N', 17, 2}, {"NAT_SLD_CT", 'C', 1, 0}});
    CriarDbf(pasta + QStringLiteral("/CentCust.dbf"),
             {{"DT_INC_ALT", 'D', 8, 0}, {"COD_CCUST", 'C', 10, 0}, {"DESC_CCUST", 'C', 30, 0}});
    CriarDbf(pasta + QStringLiteral("/Diario.DBF"),
             {{"DT_LCTO", 'D', 8, 0}, {"COD_CTA", 'C', 20, 0}, {"COD_CCUST", 'C', 10, 0}, {"VALOR", 'N', 17, 2},
              {"IND_DEB_CR", 'C', 1, 0}, {"NUM_ARQ", 'C', 10, 0}, {"NUM_LCTO", 'C', 10, 0}, {"IND_LCTO", 'C', 1, 0},
              {"HISTORICO1", 'C', 30, 0}, {"HISTORICO2", 'C', 30, 0}, {"HISTORICO3", 'C', 30, 0},
              {"HISTORICO4", 'C', 30, 0}, {"HISTORICO5", 'C', 30, 0}});
}

/// As dez: as cinco contábeis e as cinco da folha.
inline void CriarTabelasEntrada(const QString &pasta)
{
    CriarTabelasContabeis(pasta);
    CriarDbf(pasta + QStringLiteral("/Func.DBF"),
             {{"CNPJ", 'C', 14, 0}, {"CPF", 'C', 11, 0}, {"DT_INC_ALT", 'D', 8, 0}, {"COD_REG_TR", 'C', 14, 0},
              {"NIT", 'C', 11, 0}, {"COD_CATEG", 'C', 3, 0}, {"NOME_TRAB", 'C', 30, 0}, {"DT_NASC", 'D', 8, 0},
              {"DT_ADMISS", 'D', 8, 0}, {"DT_DEMISS", 'D', 8, 0}, {"IND_VINC", 'C', 1, 0}, {"COD_LTC", 'C', 4, 0},
              {"COD_CBO", 'C', 6, 0}, {"COD_OCORR", 'C', 2, 0}, {"CARGO", 'C', 20, 0}, {"QTD_DEP_IR", 'N', 2, 0},
              {"QTD_DEP_SF", 'N', 2, 0}});
    CriarDbf(pasta + QStringLiteral("/Verbas.DBF"),
             {{"COD_VERBA", 'C', 4, 0}, {"DESC_VERBA", 'C', 26, 0}, {"DT_INC_ALT", 'D', 8, 0}, {"COD_CTA", 'C', 20, 0}});
    CriarDbf(pasta + QStringLiteral("/Mest_Fol.dbf"),
             {{"COD_REG_TR", 'C', 14, 0}, {"IND_FL", 'C', 1, 0}, {"DT_COMP", 'C', 7, 0}, {"DT_PGTO", 'D', 8, 0},
              {"VL_BASE_IR", 'N', 14, 2}, {"VL_BASE_PS", 'N', 14, 2}});
    CriarDbf(pasta + QStringLiteral("/Item_Fol.DBF"),
             {{"COD_REG_TR", 'C', 14, 0}, {"IND_FL", 'C', 1, 0}, {"DT_COMP", 'C', 7, 0}, {"COD_VERBA", 'C', 4, 0},
              {"IND_VERBA", 'C', 1, 0}, {"VLR_VERBA", 'N', 14, 2}, {"IND_BC_IR", 'C', 1, 0}, {"IND_BC_PS", 'C', 1, 0}});
    CriarDbf(pasta + QStringLiteral("/Lotacoes.dbf"), {{"COD_LTC", 'C', 4, 0}, {"DESC_LTC", 'C', 40, 0}});
}

} // namespace fiscal::manad::testes
