// Escolhas prontas do cadastro de empresas.
#include "fiscal/cadastros/escolhasempresa.h"

#include "platform/db/errors.h"

namespace fiscal::cadastros {

namespace {

QString u(const char *texto) { return QString::fromUtf8(texto); }

OpcaoEscolha opcao(const char *legenda, const char *campo, const char *valor)
{
    return {u(legenda), {{u(campo), u(valor)}}};
}

DialogoEscolha simples(const char *nome, const char *quadro, const char *campo,
                       std::vector<std::pair<const char *, const char *>> opcoes, int padrao = 0,
                       const char *dica = "", const char *rotulo = "")
{
    DialogoEscolha d{u(nome), u(quadro), u(dica), u(rotulo), {}, padrao};
    for (const auto &[legenda, valor] : opcoes)
        d.opcoes.push_back(opcao(legenda, campo, valor));
    return d;
}

DialogoEscolha tabelaSimples()
{
    struct Faixa {
        const char *de;
        const char *ate;
        const char *aliquota;
        const char *tabela;
    };
    static const Faixa faixas[] = {
        {"", "60.000,00", "3,0", "1"},
        {"60.000,01", "90.000,00", "4,0", "1"},
        {"90.000,01", "120.000,00", "5,0", "1"},
        {"120.000,01", "240.000,00", "5,4", "1"},
        {"", "240.000,00", "5,4", "2"},
        {"240.000,01", "360.000,00", "5,8", "2"},
        {"360.000,01", "480.000,00", "6,2", "2"},
        {"480.000,01", "600.000,00", "6,6", "2"},
        {"600.000,01", "720.000,00", "7,0", "2"},
        {"720.000,01", "840.000,00", "7,4", "2"},
        {"840.000,01", "960.000,00", "7,8", "2"},
        {"960.000,01", "1.080.000,00", "8,2", "2"},
        {"1.080.000,01", "1.200.000,00", "8,6", "2"},
        {"1.200.000,01", "1.320.000,00", "9,0", "2"},
        {"1.320.000,01", "1.440.000,00", "9,4", "2"},
        {"1.440.000,01", "1.560.000,00", "9,8", "2"},
        {"1.560.000,01", "1.680.000,00", "10,2", "2"},
        {"1.680.000,01", "1.800.000,00", "10,6", "2"},
        {"1.800.000,01", "1.920.000,00", "11,0", "2"},
        {"1.920.000,01", "2.040.000,00", "11,4", "2"},
        {"2.040.000,01", "2.160.000,00", "11,8", "2"},
        {"2.160.000,01", "2.280.000,00", "12,2", "2"},
        {"2.280.000,01", "2.400.000,00", "12,6", "2"},
    };
    DialogoEscolha d{u("TTabelaSimples"), u(" Tabela e percentual do imposto \"Simples\" "), {},
                     u("Tabela de ME:|Tabela de EPP:|Alíq."), {}, 0};
    for (const Faixa &f : faixas) {
        const QString faixa = *f.de ? u("De R$ %1 a R$ %2").arg(u(f.de), u(f.ate)) : u("Até R$  %1").arg(u(f.ate));
        const QString legenda = faixa.leftJustified(54, QLatin1Char(' ')) + u(f.aliquota) + u(" %");
        d.opcoes.push_back({legenda, {{u("Alíq. do Simples"), u(f.aliquota)}, {u("Tabela de ME/EPP"), u(f.tabela)}}});
    }
    return d;
}

std::vector<DialogoEscolha> montarDialogos()
{
    std::vector<DialogoEscolha> ds;
    DialogoEscolha porte{u("TPorte"), u(" Porte da empresa "), {}, {}, {}, 0};
    const std::pair<const char *, const char *> portes[] = {{"Microempresa", "1"},
                                                            {"Empresa de pequeno porte", "2"},
                                                            {"Empresa de grande porte", "3"},
                                                            {"Outros", "4"}};
    for (const auto &[descricao, codigo] : portes)
        porte.opcoes.push_back(
            {u(descricao), {{u("Descrição do porte"), u(descricao)}, {u("Porte da empresa"), u(codigo)}}});
    ds.push_back(porte);
    ds.push_back(simples("TAliqLP", "Alíq. do Lucro Presumido ", "Alíq. do Lucro Presumido",
                         {{"Comércio   8%", "8,0"}, {"Prest. Serv.   16%", "16,0"}, {"Prest. Serv.   32%", "32,0"},
                          {"Outros", "0"}}));
    ds.push_back(simples("TAliqIRPJ", "Alíq. do I.R.P.J. ", "Alíq. do IR", {{"Normal:  15 %", "15,0"}, {"Outras", "0"}}));
    ds.push_back(simples("TBCdaCS", " Base de Cálculo", "Alíq. da BC da CS", {{"Normal:  12 %", "12,0"}, {"Outras", ""}},
                         0, "", "Contrib. Social"));
    ds.push_back(simples("TAliqCS", "Alíq. da C. Social ", "Alíq. da CS", {{"Normal:  9 %", "9,0"}, {"Outras", "0"}}, 0,
                         "Até a competência Abril/99 a alíquota era de 8%"));
    ds.push_back(simples("TAliqCofins", " Alíq. do Cofins ", "Alíq. do Cofins", {{"Normal:  3 %", "3,0"}, {"Outras", "0"}}));
    ds.push_back(simples("TAliqPIS", " Alíq. do PIS ", "Alíq. do PIS", {{"Normal:  0,65 %", "0,65"}, {"Outras", "0"}}));
    ds.push_back(simples("TTipodeEmpresa", " Tipo de empresa  (P/ Escrita Fiscal) ", "Tipo de empresa",
                         {{"1- Comércio", "1"},
                          {"2- ME  (Microempresa)", "2"},
                          {"3- Comércio / Indústria", "3"},
                          {"5- Prestação de Serviços", "5"},
                          {"9- Outros", "9"}}));
    ds.push_back(simples("TTipodeEstabelecimento", " Tipo de estab. ", "Tipo de estabelecimento",
                         {{"1- Único", "1"}, {"2- Matriz", "2"}, {"3- Filial", "3"}, {"4- Outros", "4"}}));
    ds.push_back(simples("TRegimeICMS", " Regime ICMS ", "Regime",
                         {{"01 - CEC", "01"},
                          {"02 - CEC-ST", "02"},
                          {"03 - RAD-CEC", "03"},
                          {"04 - RAD-CEC-ST", "04"},
                          {"05 - Normal", "05"},
                          {"06 - Normal-ST", "06"},
                          {"07 - RAD", "07"},
                          {"08 - RAD-ST", "08"},
                          {"09 - Estimativa", "09"},
                          {"10 - Estimativa-ST", "10"}},
                         4));
    ds.push_back(simples("TTipoGIA", " Tipo de GIA ", "Tipo de Gia", {{"1- Normal", "1"}, {"2- Substitutiva", "2"}}));
    ds.push_back(tabelaSimples());
    return ds;
}

} // namespace

const std::vector<DialogoEscolha> &DialogosEscolha()
{
    static const std::vector<DialogoEscolha> dialogos = montarDialogos();
    return dialogos;
}

const DialogoEscolha *DialogoPorNome(const QString &nome)
{
    for (const DialogoEscolha &d : DialogosEscolha())
        if (d.nome == nome)
            return &d;
    return nullptr;
}

platform::Status AplicarEscolha(platform::db::Dataset &empresas, const DialogoEscolha &dialogo, int opcao)
{
    if (opcao < 0 || opcao >= static_cast<int>(dialogo.opcoes.size()))
        return platform::makeError(QStringLiteral("Opção inexistente."), dialogo.nome);
    if (empresas.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = empresas.edit(); !s)
            return s;
    }
    for (const ValorCampo &v : dialogo.opcoes[static_cast<size_t>(opcao)].valores) {
        if (!empresas.field(v.campo).setAsString(v.valor))
            return empresas.lastError();
    }
    return {};
}

const std::vector<AnexoSimples> &AnexosSimplesNacional()
{
    static const std::vector<AnexoSimples> anexos = {
        {u("Anexo I: Comércio"), {u("01. Atividades comerciais")}},
        {u("Anexo II: Indústria"), {u("02. Atividades industriais")}},
        {u("Anexo III: Serviços"),
         {u("03. Atividade de locação de bens móveis (sem iss)"),
          u("03. creche, pré-escola e estabelecimento de ensino fundamental"),
          u("03. agência terceirizada de correios"), u("03. agência de viagem e turismo"),
          u("03. centro de formação de condutores de veículos automotores de transporte terrestre de passageiros e "
            "de carga"),
          u("03. agência lotérica"),
          u("03. serviços de manutenção e reparação de automóveis, caminhões, ônibus, outros veículos pesados, "
            "tratores, máquinas e equipamentos agrícolas"),
          u("03. serviços de instalação, manutenção e reparação de acessórios para veículos automotores"),
          u("03. serviços de manutenção e reparação de motocicletas, motonetas e bicicletas"),
          u("03. serviços de instalação, manutenção e reparação de máquinas de escritório e de informática"),
          u("03. serviços de reparos hidráulicos, elétricos, pintura e carpintaria em residências ou "
            "estabelecimentos civis ou empresariais, bem como manutenção e reparação de aparelhos "
            "eletrodomésticos"),
          u("03. serviços de instalação e manutenção de aparelhos e sistemas de ar condicionado, refrigeração, "
            "ventilação, aquecimento e tratamento de ar em ambientes controlados"),
          u("03. veículos de comunicação, de radiodifusão sonora e de sons e imagens, e mídia externa"),
          u("03. transporte municipal de passageiros"),
          u("03. outros serviços que não tenham sido objeto de vedação expressa no caput do artigo 17 da Lei "
            "123/2006")}},
        {u("Anexo IV: Serviços"),
         {u("04. construção de imóveis e obras de engenharia em geral, inclusive sob a forma de subempreitada"),
          u("04. empresas montadoras de estandes para feiras"),
          u("04. escolas livres, de línguas estrangeiras, artes, cursos técnicos e gerenciais"),
          u("04. produção cultural e artística"), u("04. produção cinematográfica e de artes cênicas")}},
        {u("Anexo V: Serviços"),
         {u("05. cumulativamente administração e locação de imóveis de terceiros"),
          u("05. academias de dança, de capoeira, de ioga e de artes marciais"),
          u("05. academias de atividades físicas, desportivas, de natação e escolas de esportes"),
          u("05. elaboração de programas de computadores, inclusive jogos eletrônicos, desde que desenvolvidos em "
            "estabelecimento do optante"),
          u("05. licenciamento ou cessão de direito de uso de programas de computação"),
          u("05. planejamento, confecção, manutenção e atualização de páginas eletrônicas, desde que realizados em "
            "estabelecimento do optante"),
          u("05. escritórios de serviços contábeis"), u("05. serviço de vigilância, limpeza ou conservação"),
          u("05. serviços de transportes intermunicipais e interestaduais")}},
    };
    return anexos;
}

QString CodigoAnexoDoNo(const QString &texto)
{
    if (texto.size() < 3 || texto.at(2) != QLatin1Char('.'))
        return {};
    return texto.left(2);
}

std::optional<DestinoAnexo> DestinoDoContexto(const QString &contexto)
{
    static const std::pair<const char *, DestinoAnexo> destinos[] = {
        {"CadastroEmpresas", {u("DM1.Empresas"), u("SN_AnexoPrincipal")}},
        {"LanctoSaidas", {u("DM2.Saidas"), u("SN_CodAnexo")}},
        {"LanctoServicos", {u("DM2.Servicos"), u("SN_CodAnexo")}},
        {"LanctoECF", {u("DM2.TbECFA"), u("SN_CodAnexo")}},
        {"LanctoEntradas", {u("DM2.Entradas"), u("SN_CodAnexo")}},
        {"NovoCFOP", {u("DM1.NovoCFOP"), u("SN_CodAnexo")}},
    };
    for (const auto &[nome, destino] : destinos)
        if (contexto == QLatin1String(nome))
            return destino;
    return std::nullopt;
}

const QStringList &UnidadesFederacao()
{
    static const QStringList ufs = {
        u("AC - Acre"),          u("AL - Alagoas"),         u("AM - Amazonas"),       u("AP - Amapá"),
        u("BA - Bahia"),         u("CE - Ceará"),           u("DF - Distrito Federal"), u("ES - Espírito Santo"),
        u("GO - Goiás"),         u("MA - Maranhão"),        u("MG - Minas Gerais"),   u("MS - Mato Grosso do Sul"),
        u("MT - Mato Grosso"),   u("PA - Pará"),            u("PB - Paraíba"),        u("PE - Pernambuco"),
        u("PI - Piauí"),         u("PR - Paraná"),          u("RJ - Rio de Janeiro"), u("RN - Rio Grande do Norte"),
        u("RO - Rondônia"),      u("RR - Roraima"),         u("RS - Rio Grande do Sul"), u("SC - Santa Catarina"),
        u("SE - Sergipe"),       u("SP - São Paulo"),       u("TO - Tocantins"),
    };
    return ufs;
}

} // namespace fiscal::cadastros
