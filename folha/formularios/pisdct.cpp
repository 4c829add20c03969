// O DCT do PIS.
#include "folha/formularios/pisdct.h"

#include "common/relatorios/paginarelatorio.h"
#include "common/tabelas/camposfolha.h"
#include "platform/report/report.h"

namespace folha::formularios {

namespace cf = folha::campos;
using namespace platform::report;

QString NumeroEmpregadorDct(const Registro &empresa, const QString &atual)
{
    const QString tipo = empresa[cf::TipodeInscricaoResp].trimmed();
    const QString cgc = empresa[cf::CGC_MF].trimmed();
    if (tipo == u"1")
        return comum::CnpjCpfImpresso(cgc);
    if (tipo == u"2")
        return empresa[cf::CEI_INSS];
    if (tipo == u"3")
        return cgc.mid(0, 3) + u'.' + cgc.mid(3, 3) + u'.' + cgc.mid(6, 3) + u'-' + cgc.mid(9, 2);
    return atual;
}

QString EnderecoEmpregadorDct(const Registro &empresa)
{
    QString e = empresa[cf::Endereco] + QStringLiteral(", ") + empresa[cf::Numero];
    const auto parte = [&e](const QString &texto) {
        if (!texto.trimmed().isEmpty())
            e += QStringLiteral(" - ") + texto;
    };
    parte(empresa[cf::Complemento]);
    parte(empresa[cf::Bairro]);
    if (!empresa[cf::Municipio].trimmed().isEmpty())
        e += QStringLiteral(" - ") + empresa[cf::Municipio] + u'/' + empresa[cf::UF];
    parte(empresa[cf::Cep]);
    return e;
}

CamposDct PreencherDct(const Registro &empresa, const Registro &f, const CamposDct &atual)
{
    CamposDct c = atual;
    c.edtf1 = NumeroEmpregadorDct(empresa, atual.edtf1);
    c.edtnome = empresa[cf::Razao_Social];
    c.edtend = EnderecoEmpregadorDct(empresa);
    c.edttel = empresa[cf::Telefone];
    c.edtfax = empresa[cf::Fax];
    c.edtnometrab = f[cf::Nome];
    c.edtn1 = f[cf::Data_de_nascimento];
    c.edtsexo = f[cf::Sexo_Masculino] == u"True" ? QStringLiteral("M") : QStringLiteral("F");
    c.edtmae = f[cf::NomeMae];
    c.edtcona = f[cf::Nacionalidade_RAIS];
    c.edtcar = f[cf::Carteira_Profissional];
    c.edtserie = f[cf::Serie_da_CTPS];
    c.edtuf2 = f[cf::UF_da_CTPS];
    const QString cpf = f[cf::CPF].trimmed();
    c.edtcpf = cpf.left(9);
    c.edtcont = cpf.mid(9, 2);
    c.edtcain = f[cf::RG];
    c.edtend2 = f[cf::Endereco];
    c.edtba = f[cf::Bairro];
    c.edtmu = f[cf::Cidade];
    c.edtuf3 = f[cf::UF];
    c.edtc1 = f[cf::Cep];
    c.edtmuni = f[cf::MuncNasc];
    c.edtuf = f[cf::UFMuncNasc];
    c.edtemi = f[cf::RGOrgExp];
    c.edttie = f[cf::TituloEleitor];
    c.edtdv = f[cf::TituloEleitorDV];
    return c;
}

namespace {

/// Um quadro com o rótulo no alto e o valor embaixo.
void quadro(Band &b, double x, double y, double w, const QString &rotulo, const QString &valor)
{
    b.addBox(mmRect(x, y, w, 11));
    b.addLabel(mmRect(x + 1, y + 0.5, w - 2, 4), rotulo).font.setPointSizeF(6.5);
    b.addLabel(mmRect(x + 1, y + 5, w - 2, 5), valor);
}

} // namespace

Document DocumentoDct(const Registro &empresa, const CamposDct &c)
{
    Report r;
    r.title = QStringLiteral("Pis-DCT");
    r.page.paper = Paper::Letter;
    Band &t = r.titleBand();
    t.height = mm(240);
    // Cabeçalho e carimbo padronizado da empresa (item 01).
    t.addLabel(mmRect(0, 0, 60, 5), QStringLiteral("CAIXA ECONÔMICA FEDERAL")).font.setBold(true);
    t.addLabel(mmRect(0, 6, 60, 8), QStringLiteral("PIS")).font.setPointSizeF(16);
    t.addLabel(mmRect(0, 16, 60, 5), QStringLiteral("DOCUMENTO DE CADASTRAMENTO"));
    t.addLabel(mmRect(0, 21, 60, 5), QStringLiteral("DO TRABALHADOR NO PIS - DCT"));
    t.addBox(mmRect(62, 0, 80, 40));
    t.addLabel(mmRect(63, 1, 78, 4), QStringLiteral("01- Carimbo padronizado do CNPJ ou")).font.setPointSizeF(6.5);
    t.addLabel(mmRect(63, 4.5, 78, 4), QStringLiteral("       matrícula no Cadastro Específico do INSS-CEI"))
        .font.setPointSizeF(6.5);
    t.addLabel(mmRect(64, 11, 76, 5), c.edtf1, Align::Center).font.setBold(true);
    t.addLabel(mmRect(64, 16, 76, 5), empresa[cf::Razao_Social], Align::Center);
    t.addLabel(mmRect(64, 21, 76, 5), empresa[cf::Endereco] + QStringLiteral(", ") + empresa[cf::Numero],
               Align::Center);
    const QString complemento = empresa[cf::Complemento].trimmed();
    t.addLabel(mmRect(64, 26, 76, 5),
               (complemento.isEmpty() ? QString() : empresa[cf::Complemento] + QStringLiteral(" - "))
                   + empresa[cf::Bairro],
               Align::Center);
    t.addLabel(mmRect(64, 31, 76, 5),
               empresa[cf::Municipio] + u'/' + empresa[cf::UF] + QStringLiteral("   Cep:") + empresa[cf::Cep],
               Align::Center);
    t.addBox(mmRect(144, 0, 52, 40));
    t.addLabel(mmRect(145, 1, 50, 4), QStringLiteral("Para uso exclusivo da CEF"), Align::Center)
        .font.setPointSizeF(6.5);
    t.addLabel(mmRect(145, 5, 50, 4), QStringLiteral("Carimbo da Agência Receptora"), Align::Center)
        .font.setPointSizeF(6.5);
    t.addLabel(mmRect(145, 35, 50, 4), QStringLiteral("Norma CSA/CIEF nº 047"), Align::Center)
        .font.setPointSizeF(6.5);
    // 02: o empregador.
    double y = 44;
    t.addLabel(mmRect(0, y, 196, 5), QStringLiteral("02- IDENTIFICAÇÃO DO EMPREGADOR/SINDICATO")).font.setBold(true);
    quadro(t, 0, y + 5, 50, QStringLiteral("CNPJ/CEI"), c.edtf1);
    quadro(t, 50, y + 5, 146, QStringLiteral("Nome"), c.edtnome);
    quadro(t, 0, y + 16, 196, QStringLiteral("Endereço"), c.edtend);
    quadro(t, 0, y + 27, 98, QStringLiteral("Telefone"), c.edttel);
    quadro(t, 98, y + 27, 98, QStringLiteral("Fax"), c.edtfax);
    // O trabalhador.
    y = 86;
    t.addLabel(mmRect(0, y, 196, 5), QStringLiteral("IDENTIFICAÇÃO DO TRABALHADOR")).font.setBold(true);
    quadro(t, 0, y + 5, 196, QStringLiteral("03- Nome do trabalhador"), c.edtnometrab);
    quadro(t, 0, y + 16, 40, QStringLiteral("04- Data de nascimento"), c.edtn1);
    quadro(t, 40, y + 16, 20, QStringLiteral("05- Sexo"), c.edtsexo);
    quadro(t, 60, y + 16, 136, QStringLiteral("06- Nome da mãe"), c.edtmae);
    quadro(t, 0, y + 27, 80, QStringLiteral("07- Município de nascimento"), c.edtmuni);
    quadro(t, 80, y + 27, 15, QStringLiteral("UF"), c.edtuf);
    quadro(t, 95, y + 27, 25, QStringLiteral("08- Cód. Nac."), c.edtcona);
    t.addBox(mmRect(122, y + 27, 74, 22));
    t.addLabel(mmRect(123, y + 28, 72, 4), QStringLiteral("Para uso exclusivo da CEF"), Align::Center)
        .font.setPointSizeF(6.5);
    const char16_t *caixasCef[] = {u"Solicitação atendida", u"Preenchimento incorreto", u"Inscrição"};
    for (int i = 0; i < 3; ++i) {
        t.addBox(mmRect(124, y + 33 + 5 * i, 3, 3));
        t.addLabel(mmRect(128, y + 32.5 + 5 * i, 66, 4), QString::fromUtf16(caixasCef[i])).font.setPointSizeF(6.5);
    }
    quadro(t, 0, y + 38, 45, QStringLiteral("09- Carteira de Trabalho - Número"), c.edtcar);
    quadro(t, 45, y + 38, 20, QStringLiteral("Série"), c.edtserie);
    quadro(t, 65, y + 38, 12, QStringLiteral("UF"), c.edtuf2);
    quadro(t, 0, y + 49, 50, QStringLiteral("10- CPF - Número"), c.edtcpf);
    quadro(t, 50, y + 49, 15, QStringLiteral("Contr."), c.edtcont);
    quadro(t, 65, y + 49, 50, QStringLiteral("11- Carteira de Identidade - Número"), c.edtcain);
    quadro(t, 115, y + 49, 25, QStringLiteral("Emissor"), c.edtemi);
    quadro(t, 140, y + 49, 41, QStringLiteral("12- Título de Eleitor - Número"), c.edttie);
    quadro(t, 181, y + 49, 15, QStringLiteral("DV"), c.edtdv);
    quadro(t, 0, y + 60, 196, QStringLiteral("13- Endereço do trabalhador"), c.edtend2);
    quadro(t, 0, y + 71, 60, QStringLiteral("Bairro"), c.edtba);
    quadro(t, 60, y + 71, 80, QStringLiteral("Município"), c.edtmu);
    quadro(t, 140, y + 71, 16, QStringLiteral("UF"), c.edtuf3);
    quadro(t, 156, y + 71, 40, QStringLiteral("Cep"), c.edtc1);
    t.addLabel(mmRect(0, y + 85, 196, 5), QStringLiteral("1ª via: Agência  -  2ª via: Empregador"));
    return r.run();
}

} // namespace folha::formularios
