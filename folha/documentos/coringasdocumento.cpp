// Os coringas dos documentos do escritório.
#include "folha/documentos/coringasdocumento.h"

#include "common/tabelas/camposfolha.h"

namespace folha::documentos {

namespace cf = folha::campos;

const std::vector<Coringa> &Coringas()
{
    static const std::vector<Coringa> tabela = [] {
        std::vector<Coringa> t;
        const auto c = [&t](const char16_t *texto, const QString &campo, const char16_t *descricao) {
            const QString s = QString::fromUtf16(texto);
            t.push_back({s, s.at(3), campo, QString::fromUtf16(descricao)});
        };
        c(u"***E_RAZAOSOCIAL***", cf::Razao_Social, u"Razão Social da Empresa");
        c(u"***E_CNPJ***", cf::CGC_MF, u"CNPJ");
        c(u"***E_CEI***", cf::CEI_INSS, u"CEI");
        c(u"***E_NOME_FANTASIA***", cf::Nome_Fantasia, u"Nome Fantasia");
        c(u"***E_INSCR_ESTADUAL***", cf::Inscricao_Estadual, u"Inscrição Estadual");
        c(u"***E_INSCR_MUNICIPAL***", cf::Inscricao_Municipal, u"Inscrição Municipal");
        c(u"***E_NIRC***", cf::NIRC, u"Número de Inscrição na Junta Comercial");
        c(u"***E_DATA_JUNTA***", cf::Data_de_reg_na_Junta, u"Data de registro na Junta Comercial");
        c(u"***E_CNAE***", cf::CNAE7, u"CNAE");
        c(u"***E_NAT_JURIDICA***", cf::Cod_da_natureza_juridica, u"Natureza Jurídica");
        c(u"***E_ENDERECO***", cf::Endereco, u"Endereço");
        c(u"***E_NUMERO***", cf::Numero, u"Número");
        c(u"***E_COMPLEMENTO***", cf::Complemento, u"Complemento");
        c(u"***E_BAIRRO***", cf::Bairro, u"Bairro");
        c(u"***E_MUNICIPIO***", cf::Municipio, u"Município");
        c(u"***E_CEP***", cf::Cep, u"Cep");
        c(u"***E_CAIXA_POSTAL***", cf::Caixa_Postal, u"Caixa Postal");
        c(u"***E_UF***", cf::UF, u"Unidade Federativa");
        c(u"***E_TELEFONE***", cf::Telefone, u"Telefone");
        c(u"***E_FAX***", cf::Fax, u"Fax");
        c(u"***E_EMAIL***", cf::Correio_Eletronico, u"Email");
        c(u"***E_CONTATO***", cf::Pessoa_p_Contato, u"Pessoa para Contato");
        c(u"***S_CPF***", cf::CPF, u"CPF");
        c(u"***S_NOME***", cf::Nome_Socio, u"Nome do Sócio");
        c(u"***S_NIT***", cf::No_Insc_INSS, u"Inscrição no INSS");
        c(u"***S_DTNASC***", cf::Data_de_nascimento, u"Data de Nascimento");
        c(u"***A_CPF***", cf::CPF, u"CPF");
        c(u"***A_NOME***", cf::Nome_do_Autonomo, u"Nome do Autonômo");
        c(u"***A_NIT***", cf::No_Insc_INSS, u"Inscrição no INSS");
        c(u"***A_DTNASC***", cf::Data_de_nascimento, u"Data de Nascimento");
        c(u"***F_NOME***", cf::Nome, u"Nome do Funcionário");
        c(u"***F_DTADMISSAO***", cf::Data_de_admissao, u"Data de Admissão");
        c(u"***F_DTDEMISSAO***", cf::Data_de_demissao, u"Data de Demissão");
        c(u"***F_CENTRO_CUSTO***", cf::Centro_Custo, u"Centro de Custo");
        c(u"***F_SETOR***", cf::Setor, u"Setor");
        c(u"***F_DTNASC***", cf::Data_de_nascimento, u"Data de Nascimento");
        c(u"***F_CARGO***", cf::Cargo, u"Cargo");
        c(u"***F_FUNCAO***", cf::Funcao, u"Função");
        c(u"***F_CTPS_NUMERO***", cf::Carteira_Profissional, u"Número da Ctps");
        c(u"***F_CTPS_SERIE***", cf::Serie_da_CTPS, u"Série da Ctps");
        c(u"***F_CTPS_UF***", cf::UF_da_CTPS, u"UF da Ctps");
        c(u"***F_CTPS_DT***", cf::CtpsDtExp, u"Data da Ctps");
        c(u"***F_ENDERECO***", cf::Endereco, u"Endereço do Funcionário");
        c(u"***F_BAIRRO***", cf::Bairro, u"Bairro");
        c(u"***F_COMPLEMENTO***", cf::Cmpl, u"Complemento");
        c(u"***F_CIDADE***", cf::Cidade, u"Cidade");
        c(u"***F_CEP***", cf::Cep, u"Cep");
        c(u"***F_UF***", cf::UF, u"UF");
        c(u"***F_TELEFONE***", cf::Tlfn, u"Telefone do Funcionário");
        c(u"***F_HORARIO_DE***", cf::Horario_de, u"Início do Expediente");
        c(u"***F_HORARIO_A***", cf::Horario_a, u"Fim do Expediente");
        c(u"***F_HORARIO_ALMOCO_DE***", cf::Intervalo_de, u"Início do horário de Almoço");
        c(u"***F_HORARIO_ALMOCO_A***", cf::Intervalo_a, u"Fim do horário de Almoço");
        c(u"***F_RG***", cf::RG, u"RG");
        c(u"***F_CPF***", cf::CPF, u"CPF");
        c(u"***F_PIS***", cf::PIS_PASEP, u"PIS");
        return t;
    }();
    return tabela;
}

QStringList LinhasAjudaCoringas()
{
    QStringList r = {QStringLiteral("FUNCIONAMENTO:"), QString(),
                     QStringLiteral("Informe no documento (arquivo doc) as expressões abaixo iniciadas e terminadas "
                                    "por *** e o sistema irá substituir o texto "),
                     QStringLiteral("automaticamente."), QString(), QStringLiteral("CADASTRO DA EMPRESA:"), QString()};
    const auto linha = [](const Coringa &c) -> QString { return c.texto + QStringLiteral(" = ") + c.descricao; };
    const auto &t = Coringas();
    // Na ajuda, o CNPJ, o CEI e a razão social vêm primeiro.
    const QStringList primeiros = {QStringLiteral("***E_CNPJ***"), QStringLiteral("***E_CEI***"),
                                   QStringLiteral("***E_RAZAOSOCIAL***")};
    for (const QString &p : primeiros)
        for (const Coringa &c : t)
            if (c.texto == p)
                r << linha(c);
    for (const Coringa &c : t)
        if (c.familia == u'E' && !primeiros.contains(c.texto))
            r << linha(c);
    const auto familia = [&](QChar f, const QString &titulo, int brancosAntes) {
        for (int i = 0; i < brancosAntes; ++i)
            r << QString();
        r << titulo << QString();
        for (const Coringa &c : t)
            if (c.familia == f)
                r << linha(c);
    };
    familia(u'S', QStringLiteral("CADASTRO DO SÓCIO:"), 3);
    familia(u'A', QStringLiteral("CADASTRO DO AUTONÔMO:"), 2);
    familia(u'F', QStringLiteral("CADASTRO DO FUNCIONÁRIO:"), 2);
    r << QString();
    return r;
}

QList<Substituicao> SubstituicoesDasFontes(const FontesDocumento &fontes)
{
    QList<Substituicao> r;
    for (const Coringa &c : Coringas()) {
        const std::optional<formularios::Registro> *fonte = c.familia == u'E'   ? &fontes.empresa
                                                            : c.familia == u'S' ? &fontes.socio
                                                            : c.familia == u'A' ? &fontes.autonomo
                                                                                : &fontes.funcionario;
        if (*fonte)
            r.append({c.texto, (**fonte)[c.campo]});
    }
    return r;
}

} // namespace folha::documentos
