// O DAE de Minas Gerais e o DARJ do Rio de Janeiro: guias que vivem só nos campos
// da janela. A importação enche os campos com os dados da empresa e o ICMS a
// recolher do mês; a impressão põe duas vias da guia numa folha.
#pragma once

#include "fiscal/guias/regrasguias.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Table;
}

namespace fiscal::guias {

enum class GuiaEstadual { DAE, DARJ };

/// De onde a importação tira o valor de um campo.
enum class OrigemCampoGuia { Nenhuma, Razao, Endereco, Municipio, UF, Telefone, Cep, Referencia, Inscricao, Cnpj,
                             Valor, Total };

struct CampoGuia {
    QString rotulo;     ///< na janela: "2-Nome "
    QString impresso;   ///< no quadro da guia: "2- NOME"
    OrigemCampoGuia origem = OrigemCampoGuia::Nenhuma;
    bool data = false;  ///< vencimento e data de pagamento: digitação de data
};

/// Os campos da guia, na ordem da janela.
const std::vector<CampoGuia> &CamposGuia(GuiaEstadual guia);

/// O ano dos dados do mês escolhido e a referência da guia. No DARJ, dezembro
/// escolhido em janeiro é o dezembro do ano anterior ao do relógio; fora disso, o
/// exercício. A pasta lida e a referência impressa usam o mesmo ano.
struct AnoGuia {
    int ano = 0;
    QString referencia;  ///< "12/2026"
};
AnoGuia AnoDaGuia(GuiaEstadual guia, int mes, int exercicio, const QDate &hoje);

/// Os valores da importação, campo a campo, na ordem de CamposGuia (vazio onde a
/// importação não escreve); `icms` vazio deixa os campos de valor vazios.
std::vector<QString> ValoresImportados(GuiaEstadual guia, platform::db::Table &empresas, const AnoGuia &ano,
                                       const std::optional<Currency> &icms);

/// As duas vias da guia com os textos dos campos, na ordem de CamposGuia, numa
/// folha A4.
platform::report::Document ImpressaoGuiaEstadual(GuiaEstadual guia, const std::vector<QString> &valores);

} // namespace fiscal::guias
