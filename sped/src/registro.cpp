// Formatação dos campos, verificações comuns e fecho de um registro.
#include "sped/src/registro.h"

#include <algorithm>
#include <charconv>

namespace sped {
namespace {

constexpr std::string_view FimLinha = "\r\n";

int limitaMaximo(int maximo)
{
    return std::clamp(maximo, 1, Campo::MaximoCaracteres);
}

// Linha do SPED.txt em montagem (reaproveitada de um registro a outro).
std::string &linhaEmMontagem()
{
    static std::string linha = [] {
        std::string s;
        s.reserve(4096);
        return s;
    }();
    return linha;
}

} // namespace

// Os dois formatadores de campo; escrevem direto no campo e no rastro.
struct Formatador {
    static void rastro(Execucao &execucao, std::string_view rotulo, std::string_view recebido, const Campo &campo)
    {
        std::string &r = execucao.rastro();
        r += '\t';
        r += rotulo;
        r += '\t';
        r += recebido;
        r += " -> ";
        r += campo.valor();
        r += FimLinha;
    }

    static void excesso(Execucao &execucao, std::string_view rotulo, int maximo, std::size_t passados)
    {
        std::string observacao(rotulo);
        observacao += "\tQuantidade de caracteres maior que o permitido - Permitido: ";
        observacao += std::to_string(maximo);
        observacao += "; Passados: ";
        observacao += std::to_string(passados);
        execucao.observacoes().push_back(std::move(observacao));
    }

    template <class Aceita>
    static Campo formata(Execucao &execucao, std::string_view recebido, std::size_t inicio, int maximo,
                         std::string_view rotulo, Aceita aceita)
    {
        maximo = limitaMaximo(maximo);
        Campo campo;
        std::size_t mantidos = 0;
        for (std::size_t i = inicio; i < recebido.size(); ++i) {
            const auto c = static_cast<unsigned char>(recebido[i]);
            if (!aceita(c))
                continue;
            if (mantidos < static_cast<std::size_t>(maximo))
                campo.m_dados[mantidos] = static_cast<char>(c);
            ++mantidos;
        }
        if (mantidos > static_cast<std::size_t>(maximo))
            excesso(execucao, rotulo, maximo, mantidos);
        const std::size_t tamanho = std::min(mantidos, static_cast<std::size_t>(maximo));
        campo.m_dados[tamanho] = '|';
        campo.m_tamanho = static_cast<std::uint16_t>(tamanho + 1);
        rastro(execucao, rotulo, recebido, campo);
        return campo;
    }

    static Campo texto(Execucao &execucao, std::string_view recebido, int maximo, std::string_view rotulo)
    {
        std::size_t inicio = 0;
        while (inicio < recebido.size() && static_cast<unsigned char>(recebido[inicio]) <= ' ')
            ++inicio;
        return formata(execucao, recebido, inicio, maximo, rotulo,
                       [](unsigned char c) { return !CaractereAlfaInvalido(c); });
    }

    static Campo numero(Execucao &execucao, std::string_view recebido, int maximo, std::string_view rotulo)
    {
        // O campo numérico não tem sinal: um valor negativo sairia positivo sem aviso.
        const std::string_view aparado = Apara(recebido);
        if (!aparado.empty() && aparado.front() == '-'
            && aparado.find_first_of("0123456789") != std::string_view::npos) {
            std::string observacao(rotulo);
            observacao += "\tValor negativo não permitido; o sinal foi descartado - Passado: ";
            observacao += recebido;
            execucao.observacoes().push_back(std::move(observacao));
        }
        return formata(execucao, recebido, 0, maximo, rotulo,
                       [](unsigned char c) { return CaractereNumValido(c); });
    }
};

bool Campo::temDigito() const
{
    return std::any_of(m_dados, m_dados + m_tamanho, [](char c) { return c >= '0' && c <= '9'; });
}

Registro::Registro(std::string_view codigo, std::string_view cabecalho, int larguraRotulo)
    : m_execucao(Execucao::instancia()), m_codigo(codigo), m_largura(larguraRotulo)
{
    if (!m_execucao.VerificaInicio())
        return;
    m_aberto = true;
    m_indice = m_execucao.tabela().IndiceRegistro(codigo);
    if (!cabecalho.empty()) {
        std::string &rastro = m_execucao.rastro();
        rastro += cabecalho;
        rastro += FimLinha;
    }
}

std::string_view Registro::rotuloPreenchido(std::string_view rotulo, int largura)
{
    // Reaproveitado entre chamadas (a biblioteca atende uma chamada por vez): um
    // rótulo novo a cada campo custaria uma alocação.
    static std::string preenchido;
    const int ate = largura < 0 ? m_largura : largura;
    preenchido.assign(rotulo);
    if (static_cast<int>(preenchido.size()) < ate)
        preenchido.append(static_cast<std::size_t>(ate) - preenchido.size(), ' ');
    return preenchido;
}

Campo Registro::texto(Argumento argumento, int maximo, std::string_view rotulo, int largura)
{
    return Formatador::texto(m_execucao, argumento.texto(), maximo, rotuloPreenchido(rotulo, largura));
}

Campo Registro::numero(Argumento argumento, int maximo, std::string_view rotulo, int largura)
{
    return Formatador::numero(m_execucao, argumento.texto(), maximo, rotuloPreenchido(rotulo, largura));
}

Campo Registro::data(Argumento argumento, std::string_view rotulo, int largura)
{
    const std::string convertida = ddmmaaaaToSPEDDate(argumento.texto());
    return numero(convertida, 8, rotulo, largura);
}

Campo Registro::contagem(long long valor, std::string_view rotulo, int largura)
{
    char texto[24];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    return numero(std::string_view(texto, static_cast<std::size_t>(fim - texto)), Campo::MaximoCaracteres, rotulo,
                  largura);
}

void Registro::verificaOrdem()
{
    if (m_execucao.tabela().ExisteRegistroPosterior(m_indice + 1))
        m_execucao.observacoes().emplace_back(ObservacaoQuebraSequencia);
}

bool Registro::verificaUnico()
{
    if (slot().OK <= 0)
        return false;
    m_execucao.erros().push_back(ErroRegistroUnico(m_codigo));
    return true;
}

void Registro::erro(int numero, std::string_view texto, std::string_view valor)
{
    std::string linha(1, '-');
    linha += std::to_string(numero);
    if (linha.size() < 5)
        linha.append(5 - linha.size(), ' ');
    linha += texto;
    linha += valor;
    m_execucao.erros().push_back(std::move(linha));
}

void Registro::erroLinha(std::string_view linha)
{
    m_execucao.erros().emplace_back(linha);
}

void Registro::observacao(std::string_view texto)
{
    m_execucao.observacoes().emplace_back(texto);
}

int Registro::grava(std::initializer_list<std::string_view> campos)
{
    if (!m_aberto)
        return -1;
    SlotRegistro &registro = slot();
    if (!m_execucao.observacoes().empty())
        ++registro.OBS;
    if (!m_execucao.erros().empty()) {
        m_execucao.GravaErro();
        ++registro.ERROS;
        return -1;
    }
    std::string &linha = linhaEmMontagem();
    linha.clear();
    linha += '|';
    linha += m_codigo;
    linha += '|';
    for (const std::string_view campo : campos)
        linha += campo;
    if (!m_execucao.GravaRegistro(linha)) {
        // A linha não está no arquivo: contá-la faria os totais do bloco 9 mentirem.
        ++registro.ERROS;
        return -1;
    }
    m_execucao.tabela().contaGravado(m_indice);
    return 0;
}

std::string ErroRegistroUnico(std::string_view codigo)
{
    std::string erro = "-1   Só deve haver 1(um) Registro";
    erro += codigo;
    erro += " no arquivo do SPED : Função Registro";
    erro += codigo;
    erro += " chamada mais de 1(uma) vez";
    return erro;
}

int FechaBloco(std::string_view codigo, std::string_view cabecalho, int larguraRotulo)
{
    Registro r(codigo, cabecalho, larguraRotulo);
    if (!r)
        return -1;
    const char bloco = codigo.empty() ? '\0' : codigo.front();
    std::string rotulo = "Quantidade total de linhas do Bloco ";
    rotulo += bloco;
    rotulo += ':';
    const Campo quantidade = r.contagem(1 + r.execucao().tabela().somaBloco(bloco), rotulo);
    r.verificaOrdem();
    r.verificaUnico();
    return r.grava({quantidade});
}

} // namespace sped
