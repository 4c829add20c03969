// Os registros da SEFIP de uma empresa: cabeçalho (00), empresa (10), informações
// adicionais (12), tomador (20, 21), trabalhador (30), movimentação (32) e
// encerramento (90). Cada registro guarda os valores como ficam gravados: cortados
// à largura do campo, sem acentos nem brancos repetidos (salvo os campos de
// inscrição e os do 90) e sem brancos nas pontas; a linha os escreve alinhados à
// esquerda e completados com brancos, 360 caracteres.
#pragma once

#include "folha/sefip/dadossefip.h"
#include "folha/sefip/movimentosefip.h"
#include "platform/errors/result.h"

#include <QStringList>

#include <vector>

namespace folha::sefip {

enum class TipoRegistroSefip { R00, R10, R12, R20, R21, R30, R32, R90 };

/// O leiaute de um tipo de registro: as larguras dos campos, em ordem.
struct LeiauteSefip {
    const int *larguras;
    int quantidade;
};
LeiauteSefip Leiaute(TipoRegistroSefip tipo);

struct RegistroSefip {
    TipoRegistroSefip tipo;
    QStringList campos;  ///< os valores gravados

    /// A linha do arquivo: cada campo completado com brancos até a sua largura.
    QString linha() const;
};

/// A chave dos registros 30 e 32 (inscrições da empresa e do tomador, PIS, admissão
/// e categoria) e a do tomador nos registros 20 e 21 (as quatro primeiras).
QStringList ChaveTrabalhador(const RegistroSefip &r);
QStringList ChaveTomador(const RegistroSefip &r);

/// Os registros de uma empresa, na ordem em que foram montados.
struct RegistrosEmpresa {
    RegistroSefip r00, r10;
    std::vector<RegistroSefip> r12, r20, r21, r30, r32;
    RegistroSefip r90;
    std::vector<QString> avisos;  ///< mensagens que não impedem a empresa (contratante não achado)
    /// Os campos de movimentação refeitos dos funcionários examinados, a gravar no cadastro.
    std::vector<MovimentoDoFuncionario> movimentos;
};

/// Monta todos os registros da empresa. Um erro (por exemplo, um funcionário sem o
/// fechamento da competência) deixa a empresa fora do arquivo, com o motivo.
platform::Result<RegistrosEmpresa> MontarRegistrosEmpresa(const ContadorSefip &contador, const DadosEmpresaSefip &dados,
                                                         const OpcoesSefip &opcoes);

/// A inscrição da empresa: CNPJ/CPF para os tipos "1" e "3", CEI para o "2".
QString InscricaoEmpresa(const EmpresaSefip &e);

/// A alíquota do SAT em dois caracteres ("2" dá "20", "2,5" dá "25").
QString AliquotaSat(const QString &percentual);

/// "1" quando o CNPJ/CEI do tomador forma CPF ou CNPJ válido, "2" quando não, vazio
/// quando não há número.
QString TipoInscricaoTomador(const QString &cnpjCei);

} // namespace folha::sefip
