// Bloco 0 do arquivo: abertura (0000), identificação e endereço do contribuinte,
// contabilista e os cadastros de participantes, unidades, itens, naturezas de
// operação e informações complementares, e o encerramento do bloco (0990).
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

namespace {

// Um identificador alternativo (CNPJ ou CPF) conta como informado quando o
// argumento não é vazio, mesmo que só tenha brancos.
bool informado(const char *argumento)
{
    return argumento && *argumento;
}

// Endereço e contatos do 0005 (o contribuinte) e do 0100 (o contabilista): os oito
// campos, formatados na ordem do leiaute. Cada registro confere o CEP com o seu erro.
struct EnderecoEContatos {
    Campo cep, endereco, numero, complemento, bairro, fone, fax, email;
};

EnderecoEContatos formataEnderecoEContatos(Registro &r, const char *CEP, const char *END, const char *NUM,
                                           const char *COMPL, const char *BAIRRO, const char *FONE,
                                           const char *FAX, const char *EMAIL)
{
    // A lista entre chaves formata os campos da esquerda para a direita.
    return {r.numero(CEP, 8, "Código de Endereçamento Postal:"_cp),
            r.texto(END, 255, "Logradouro e endereço do imóvel:"_cp),
            r.texto(NUM, 255, "Número do imóvel:"_cp),
            r.texto(COMPL, 255, "Dados complementares do endereço:"_cp),
            r.texto(BAIRRO, 255, "Bairro em que o imóvel está situado:"_cp),
            r.texto(FONE, 10, "Número do telefone:"_cp),
            r.texto(FAX, 10, "Número do fax:"_cp),
            r.texto(EMAIL, 255, "Endereço do correio eletrônico:"_cp)};
}

// Código de país da tabela e diferente do Brasil (1058, com ou sem zeros à esquerda).
// Um código fora da tabela não faz do participante um estrangeiro: os identificadores e
// o município continuam conferidos, e o erro do país vem depois deles.
bool participanteDoExterior(const Campo &pais)
{
    if (!sped::vCOD_PAIS(pais))
        return false;
    std::string_view codigo = pais.valor();
    codigo.remove_suffix(1);
    while (!codigo.empty() && codigo.front() == '0')
        codigo.remove_prefix(1);
    return !codigo.empty() && codigo != "1058";
}

} // namespace

int Registro0000(const char *COD_VER, const char *COD_FIN, const char *DT_INI, const char *DT_FIN,
                 const char *NOME, const char *CNPJ, const char *CPF, const char *UF, const char *IE,
                 const char *COD_MUN, const char *IM, const char *SUFRAMA, const char *IND_PERFIL,
                 const char *IND_ATIV)
{
    Registro r("0000", "REGISTRO 0000 LFPD", 54);
    if (!r)
        return -1;
    const Campo versao = r.numero(COD_VER, 3, "Código da versão do leiaute:"_cp);
    const Campo finalidade = r.numero(COD_FIN, 1, "Código da finalidade do arquivo:"_cp);
    const Campo inicio = r.data(DT_INI, "Data inicial:");
    const Campo fim = r.data(DT_FIN, "Data final:");
    const Campo nome = r.texto(NOME, 255, "Nome empresarial do contribuinte:");
    const bool porCnpj = informado(CNPJ);
    Campo cnpj, cpf;
    if (porCnpj)
        cnpj = r.numero(CNPJ, 14, "Número de inscrição da entidade no CNPJ:"_cp);
    else
        cpf = r.numero(CPF, 11, "Número de inscrição da entidade no CPF:"_cp);
    const Campo uf = r.texto(UF, 2, "Sigla da unidade da federação:"_cp);
    const Campo ie = r.texto(IE, 255, "Inscrição Estadual do contribuinte:"_cp);
    const Campo municipio = r.numero(COD_MUN, 7, "Código do município do domicílio fiscal:"_cp);
    const Campo im = r.texto(IM, 255, "Inscrição Municipal do contribuinte:"_cp);
    const Campo suframa = r.texto(SUFRAMA, 9, "Inscrição da entidade na SUFRAMA:"_cp);
    const Campo perfil = r.texto(IND_PERFIL, 1, "Perfil de apresentação do arquivo fiscal:"_cp);
    const Campo atividade = r.numero(IND_ATIV, 1, "Indicador de tipo de atividade:");

    r.verificaOrdem();
    if (r.slot().Ocorrencia == "1")
        r.verificaUnico();
    // Um identificador sem nenhum dígito sai vazio, sem erro.
    if (porCnpj && cnpj.temDigito() && !sped::vCNPJ(cnpj))
        r.erro(2, "CNPJ Inválido : "_cp, cnpj);
    if (!porCnpj && cpf.temDigito() && !sped::vCPF(cpf))
        r.erro(3, "CPF Inválido : "_cp, cpf);
    if (!sped::vUF(uf))
        r.erro(4, "Unidade da Federação Inválida : "_cp, uf);
    if (!sped::IsSPEDDate(inicio))
        r.erro(6, "Data Inicial Inválida (DDMMAAAA) : "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(7, "Data Final Inválida (DDMMAAAA) : "_cp, fim);
    if (!sped::vCod_Leiaute(versao))
        r.erro(8, "Código da versão do leiaute Inválido : "_cp, versao);
    if (!sped::vCod_Municipio(municipio))
        r.erro(9, "Código do município do domicílio fiscal Inválido : "_cp, municipio);
    if (!sped::vIND_PERFIL(perfil))
        r.erro(10, "Perfil de apresentação do arquivo fiscal Inválido : "_cp, perfil);
    if (!sped::vIND_ATIV(atividade))
        r.erro(11, "Indicador de tipo de atividade Inválido : "_cp, atividade);
    return r.grava({versao, finalidade, inicio, fim, nome, cnpj, cpf, uf, ie, municipio, im, suframa, perfil,
                    atividade});
}

int Registro0001(const char *IND_MOV)
{
    Registro r("0001", "REGISTRO 0001", 24);
    if (!r)
        return -1;
    const Campo movimento = r.numero(IND_MOV, 1, "Indicador de movimento:");
    r.verificaOrdem();
    r.verificaUnico();
    if (!sped::vMovimento(movimento))
        r.erro(2, "Indicador de movimento Inválido : "_cp, movimento);
    return r.grava({movimento});
}

int Registro0005(const char *FANTASIA, const char *CEP, const char *END, const char *NUM, const char *COMPL,
                 const char *BAIRRO, const char *FONE, const char *FAX, const char *EMAIL)
{
    Registro r("0005", "REGISTRO 0005", 39);
    if (!r)
        return -1;
    const Campo fantasia = r.texto(FANTASIA, 255, "Nome de fantasia associado:");
    const EnderecoEContatos e = formataEnderecoEContatos(r, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL);
    r.verificaOrdem();
    r.verificaUnico();
    if (!sped::vCEP(e.cep))
        r.erro(2, "Código de Endereçamento Postal Inválida: "_cp, e.cep);
    return r.grava({fantasia, e.cep, e.endereco, e.numero, e.complemento, e.bairro, e.fone, e.fax, e.email});
}

int Registro0015(const char *UF_ST, const char *IE_ST)
{
    Registro r("0015", "REGISTRO 0015", 30);
    if (!r)
        return -1;
    const Campo uf = r.texto(UF_ST, 2, "Sigla da unidade da federação:"_cp);
    const Campo ie = r.texto(IE_ST, 14, "Inscrição Estadual:"_cp);
    r.verificaOrdem();
    if (!sped::vUF(uf))
        r.erro(2, "UF Inválida : "_cp, uf);
    return r.grava({uf, ie});
}

int Registro0100(const char *NOME, const char *CPF, const char *CRC, const char *CNPJ, const char *CEP,
                 const char *END, const char *NUM, const char *COMPL, const char *BAIRRO, const char *FONE,
                 const char *FAX, const char *EMAIL, const char *COD_MUN)
{
    Registro r("0100", "REGISTRO 0100", 48);
    if (!r)
        return -1;
    const Campo nome = r.texto(NOME, 255, "Nome do contabilista/escritório:"_cp);
    const Campo cpf = r.numero(CPF, 11, "Número de inscrição do contabilista no CPF:"_cp);
    const Campo crc = r.texto(CRC, 11, "Número de inscrição no Conselho Regional:"_cp);
    const Campo cnpj = r.numero(CNPJ, 14, "CNPJ do escritório de contabilidade, se houver:"_cp);
    const EnderecoEContatos e = formataEnderecoEContatos(r, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL);
    const Campo municipio = r.numero(COD_MUN, 7, "Código do município, conforme tabela IBGE:"_cp);
    r.verificaOrdem();
    r.verificaUnico();
    if (!cnpj.vazio() && !sped::vCNPJ(cnpj))
        r.erro(2, "CNPJ ou CPF Inválido : "_cp, cnpj);
    if (!sped::vCPF(cpf))
        r.erro(3, "Número de inscrição no CPF Inválida: "_cp, cpf);
    if (!sped::vCEP(e.cep))
        r.erro(5, "Código de Endereçamento Postal Inválida: "_cp, e.cep);
    return r.grava({nome, cpf, crc, cnpj, e.cep, e.endereco, e.numero, e.complemento, e.bairro, e.fone, e.fax,
                    e.email, municipio});
}

int Registro0150(const char *COD_PART, const char *NOME, const char *COD_PAIS, const char *CNPJ, const char *CPF,
                 const char *IE, const char *COD_MUN, const char *SUFRAMA, const char *END, const char *NUM,
                 const char *COMPL, const char *BAIRRO)
{
    Registro r("0150", "REGISTRO 0150", 61);
    if (!r)
        return -1;
    const Campo participante = r.texto(COD_PART, 255, "Código de identificação do participante:"_cp);
    const Campo nome = r.texto(NOME, 255, "Nome pessoal ou empresarial:");
    const Campo pais = r.numero(COD_PAIS, 5, "Código do país do participante:"_cp);
    // Sem CNPJ nem CPF, é o CNPJ vazio que se confere (e recusa).
    const bool porCpf = !informado(CNPJ) && informado(CPF);
    Campo cnpj, cpf;
    if (porCpf)
        cpf = r.numero(CPF, 11, "CPF do participante na unidade da federação do destinatário:"_cp);
    else
        cnpj = r.numero(CNPJ, 14, "CNPJ do participante:");
    const Campo ie = r.texto(IE, 255, "Inscrição Estadual do participante:"_cp);
    const Campo municipio = r.numero(COD_MUN, 7, "Código do município:"_cp);
    const Campo suframa = r.texto(SUFRAMA, 9, "Número de inscrição na Suframa:"_cp);
    const Campo endereco = r.texto(END, 255, "Logradouro e endereço do imóvel:"_cp);
    const Campo numero = r.texto(NUM, 255, "Número do imóvel:"_cp);
    const Campo complemento = r.texto(COMPL, 255, "Dados complementares do endereço:"_cp);
    const Campo bairro = r.texto(BAIRRO, 255, "Bairro em que o imóvel está situado:"_cp);
    r.verificaOrdem();
    // Participante do exterior: não tem CNPJ, CPF nem município brasileiro; vazios,
    // não se conferem (o que vier informado continua conferido).
    const bool exterior = participanteDoExterior(pais);
    const bool semIdentificacao = exterior && !informado(CNPJ) && !informado(CPF);
    if (!porCpf && !semIdentificacao && !sped::vCNPJ(cnpj))
        r.erro(1, "CNPJ Inválido : "_cp, cnpj);
    if (porCpf && !sped::vCPF(cpf))
        r.erro(2, "CPF Inválido : "_cp, cpf);
    if (!(exterior && municipio.vazio()) && !sped::vCod_Municipio(municipio))
        r.erro(3, "Código do município do domicílio fiscal : "_cp, municipio);
    if (!sped::vCOD_PAIS(pais))
        r.erro(4, "Código do país do participante Inválido : "_cp, pais);
    return r.grava({participante, nome, pais, cnpj, cpf, ie, municipio, suframa, endereco, numero, complemento,
                    bairro});
}

int Registro0175(const char *DT_ALT, const char *NR_CAMPO, const char *CONT_ANT)
{
    Registro r("0175", "REGISTRO 0175", 51);
    if (!r)
        return -1;
    const Campo data = r.data(DT_ALT, "Data de alteração do cadastro:"_cp);
    const Campo campo = r.texto(NR_CAMPO, 2, "Número do campo alterado (Somente campos 03 a 13):"_cp);
    const Campo anterior = r.texto(CONT_ANT, 255, "Conteúdo anterior do campo:"_cp);
    r.verificaOrdem();
    return r.grava({data, campo, anterior});
}

int Registro0190(const char *UNID, const char *DESCR)
{
    Registro r("0190", "REGISTRO 0190", 31);
    if (!r)
        return -1;
    const Campo unidade = r.texto(UNID, 6, "Código da unidade de medida:"_cp);
    const Campo descricao = r.texto(DESCR, 255, "Descrição da unidade de medida:"_cp);
    r.verificaOrdem();
    return r.grava({unidade, descricao});
}

int Registro0200(const char *COD_ITEM, const char *DESCR_ITEM, const char *COD_BARRA, const char *COD_ANT_ITEM,
                 const char *UNID_INV, const char *TIPO_ITEM, const char *COD_NCM, const char *EX_IPI,
                 const char *COD_GEN, const char *COD_LST, const char *ALIQ_ICMS)
{
    Registro r("0200", "REGISTRO 0200", 48);
    if (!r)
        return -1;
    const Campo item = r.texto(COD_ITEM, 255, "Código do item:"_cp);
    const Campo descricao = r.texto(DESCR_ITEM, 255, "Descrição do item:"_cp);
    const Campo barra = r.texto(COD_BARRA, 255, "Código de barra do produto, se houver:"_cp);
    const Campo anterior = r.texto(COD_ANT_ITEM, 255, "Código anterior do item (ultima apresentado):"_cp);
    const Campo unidade = r.texto(UNID_INV, 6, "Unidade de medida do estoque:");
    const Campo tipo = r.numero(TIPO_ITEM, 2, "Tipo Item - Ativ. Ind, Com e Serviços:"_cp);
    const Campo ncm = r.texto(COD_NCM, 8, "Código da Nomenclatura Comum do Mercosul:"_cp);
    const Campo ex = r.texto(EX_IPI, 3, "Código EX, conforme a TIPI:"_cp);
    const Campo genero = r.numero(COD_GEN, 2, "Código gênero item, tabela indicada item 4.2.1:"_cp);
    const Campo servico = r.numero(COD_LST, 4, "Código serviço Anexo I - Lei nº116/03:"_cp);
    const Campo aliquota = r.numero(ALIQ_ICMS, 6, "Alíquota ICMS aplicável (operações internas):"_cp);
    r.verificaOrdem();
    return r.grava({item, descricao, barra, anterior, unidade, tipo, ncm, ex, genero, servico, aliquota});
}

int Registro0205(const char *DESCR_ANT_ITEM, const char *DT_INI, const char *DT_FIM)
{
    Registro r("0205", "REGISTRO 0205", 41);
    if (!r)
        return -1;
    const Campo descricao = r.texto(DESCR_ANT_ITEM, 255, "Descrição anterior do item:"_cp);
    const Campo inicio = r.data(DT_INI, "Data inicial de utilização do código:"_cp);
    const Campo fim = r.data(DT_FIM, "Data final de utilização do código:"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(inicio))
        r.erro(1, "Data Inicial Inválida (DDMMAAAA) : "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(2, "Data Final Inválida (DDMMAAAA) : "_cp, fim);
    return r.grava({descricao, inicio, fim});
}

int Registro0206(const char *COD_COMB)
{
    Registro r("0206", "REGISTRO 0206", 59);
    if (!r)
        return -1;
    const Campo combustivel = r.texto(COD_COMB, 255, "Código do combustível, conforme tabela publicada pela ANP:"_cp);
    r.verificaOrdem();
    return r.grava({combustivel});
}

int Registro0220(const char *UNID_CONV, const char *FAT_CONV)
{
    Registro r("0220", "REGISTRO 0220", 76);
    if (!r)
        return -1;
    const Campo unidade =
        r.texto(UNID_CONV, 6, "Unidade comercial a ser convertida na unidade de estoque, referida em 0200:");
    const Campo fator = r.numero(FAT_CONV, 255, "Fator de conversão:"_cp);
    r.verificaOrdem();
    return r.grava({unidade, fator});
}

int Registro0400(const char *COD_NAT, const char *DESCR_NAT)
{
    Registro r("0400", "REGISTRO 0400", 41);
    if (!r)
        return -1;
    const Campo natureza = r.texto(COD_NAT, 10, "Código da natureza:"_cp);
    const Campo descricao = r.texto(DESCR_NAT, 255, "Descrição da natureza:"_cp);
    r.verificaOrdem();
    return r.grava({natureza, descricao});
}

int Registro0450(const char *COD_INF, const char *TXT)
{
    Registro r("0450", "REGISTRO 0450", 55);
    if (!r)
        return -1;
    const Campo informacao = r.texto(COD_INF, 6, "Código da informação complementar do documento fiscal:"_cp);
    const Campo texto = r.texto(TXT, 255, "Texto livre:", 40);
    r.verificaOrdem();
    return r.grava({informacao, texto});
}

int Registro0460(const char *COD_OBS, const char *TXT)
{
    Registro r("0460", "REGISTRO 0460", 57);
    if (!r)
        return -1;
    const Campo observacao = r.texto(COD_OBS, 6, "Código da Observação do lançamento fiscal:"_cp);
    const Campo descricao = r.texto(TXT, 255, "Descrição da observação vinculada ao lançamento  fiscal:"_cp);
    r.verificaOrdem();
    return r.grava({observacao, descricao});
}

int Registro0990(void)
{
    return sped::FechaBloco("0990", "REGISTRO 0990", 41);
}
