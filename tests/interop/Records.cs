// The save records as the reference serializer sees them: same class names, member order and
// visibility as the game's, compiled into a library named Assembly-CSharp (version 0.0.0.0).
using System;
using System.Collections.Generic;
using System.Reflection;

[assembly: AssemblyVersion("0.0.0.0")]

[Serializable]
public class Player
{
    public bool newPlayer;
    public bool tutorial;
    public int Gold;
    public int Dia;
    private int TotalGold;
    private int TotalDia;
    public int Life;
    public int maxLife;
    public int curCan;
    public int totalCan;
    public int bestCan;
    public int failCan;
    public int brokenheart;
    public int exp;
    public int awareness;
    public int achRate;
    public bool resetGameFlag;
    public int stage;
    public int catNum;
    public int maxCatNum;
    public int tablecloth;
    public int curMap;
    public int curDay;
    public List<bool> coupon;

    public Player()
    {
        newPlayer = true;
        tutorial = false;
        Gold = 0;
        Dia = 0;
        TotalGold = 0;
        TotalDia = 0;
        Life = 5;
        maxLife = 5;
        curCan = 0;
        totalCan = 0;
        bestCan = 0;
        failCan = 0;
        brokenheart = 0;
        exp = 0;
        awareness = 0;
        achRate = 0;
        resetGameFlag = false;
        stage = 0;
        catNum = 0;
        maxCatNum = 0;
        tablecloth = 0;
        curMap = 1;
        curDay = 0;
        coupon = new List<bool>();
        coupon.Add(false);
        coupon.Add(false);
        coupon.Add(false);
    }

    public void setTotalGold(int gold) { TotalGold += gold; }
    public int getTotalGold() { return TotalGold; }
    public void setTotalDia(int dia) { TotalDia += dia; }
    public int getTotalDia() { return TotalDia; }
}

[Serializable]
public class Option
{
    public float bgmVol = 0.5f;
    public float seVol = 0.5f;
    public float uiseVol = 0.5f;
    public bool vib = true;
    public bool uiGuide = true;
}

[Serializable]
public class Cats
{
    public int exp = 0;
    public int level = 1;
    public int maxExp = 2000;
    public bool openFlag = false;
}

[Serializable]
public class CanData
{
    public bool openFlag = false;
    public int curLevel = 1;
}

[Serializable]
public class Items
{
    public string name;
    public string type;
    public int possession;

    public Items() { possession = 0; }
    public Items(string name, string type, int possession)
    {
        this.name = name;
        this.type = type;
        this.possession = possession;
    }
}

[Serializable]
public class Quest
{
    public string name;
    public int step;
    public bool clear;
}
