// Bloco H do arquivo: o inventário físico. Um H005 por data de inventário, com o
// valor total do estoque, e sob ele um H010 por item possuído; H001 abre o bloco
// e H990 o encerra com a quantidade de linhas.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

// Writes the physical inventory records by turning each argument into a formatted field and
// handing the fields to a Registro or a shared block helper. H005 and H010 follow the same path:
// build the Registro, give up with -1 if no execution is open, format the fields, check the order,
// then call grava. Formatting fills the trace that grava may send to erro.txt, so fields come
// first and grava comes last.
int RegistroH001(const char *IND_MOV)
{
    return sped::AbreBloco("H001", " REGISTRO H001", 23, IND_MOV);
}

int RegistroH005(const char *DT_INV, const char *VL_INV)
{
    // 23 is the length of "Valor total do estoque:", the longer label here; the 19-character date
    // label is padded with four blanks in the trace.
    Registro r("H005", " REGISTRO H005", 23);
    if (!r)
        return -1;
    const Campo data = r.data(DT_INV, "Data do inventário:"_cp);
    const Campo valor = r.numero(VL_INV, 255, "Valor total do estoque:");
    r.verificaOrdem();
    // Tests the formatted field, not the raw argument. The error is queued and does not return, so
    // grava is what refuses the record.
    if (!sped::IsSPEDDate(data))
        r.erro(1, "Data do inventário Inválida (DDMMAAAA) : "_cp, data);
    return r.grava({data, valor});
}

int RegistroH010(const char *COD_ITEM, const char *UNID, const char *QTD, const char *VL_UNIT, const char *VL_ITEM,
                 const char *IND_PROP, const char *COD_PART, const char *TXT_COMPL, const char *COD_CTA)
{
    Registro r("H010", " REGISTRO H010", 213);
    if (!r)
        return -1;
    const Campo item = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo unidade = r.texto(UNID, 6, "Unidade do item");
    const Campo quantidade = r.numero(QTD, 255, "Quantidade do item");
    const Campo unitario = r.numero(VL_UNIT, 255, "Valor unitário do item"_cp);
    const Campo valor = r.numero(VL_ITEM, 255, "Valor do item");
    const Campo posse = r.texto(IND_PROP, 1,
                                "Indicador de propriedade/posse do item: 0- Item de propriedade do informante e em "
                                "seu poder; 1- Item de propriedade do informante em posse de terceiros; 2- Item de "
                                "propriedade de terceiros em posse do informante");
    const Campo participante = r.texto(COD_PART, 60,
                                       "Código do participante (campo 02 do Registro 0150): proprietário/possuidor "_cp
                                       "que não seja o informante do arquivo"_cp);
    const Campo complemento = r.texto(TXT_COMPL, 255, "Descrição complementar."_cp);
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // The layout position comes from the order in these braces alone; swapping two values would
    // still compile and be written. This function queues no error of its own, so cut text or a
    // broken order becomes an observation and the line still goes out.
    return r.grava({item, unidade, quantidade, unitario, valor, posse, participante, complemento, conta});
}

int RegistroH990(void)
{
    return sped::FechaBloco("H990", " REGISTRO H990", 0);
}
